// The .x text reader: a small lexer and a recursive reader of the objects the
// game's models use (Frame, FrameTransformMatrix, Mesh, MeshTextureCoords,
// MeshMaterialList); every other object is skipped by its braces.
#include "platform/x_mesh_file.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// Bad has two uses: the token for an unreadable character or an unclosed string, and Punctuation's
// answer for a character that is no punctuation, after which Scan tries the other kinds.
enum class TokenKind { End, Name, Number, String, Guid, Open, Close, Comma, Semicolon, Bad };

// The text is a view into the caller's buffer, not a copy, so a token is usable only while those
// bytes live.
struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view text;
    int line = 0;
};

bool IsNameStart(unsigned char c) {
    // Bytes above 127 belong to names: modelling tools write names in their
    // own code page.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

bool IsNameChar(unsigned char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// Wider than a real number: 1-2 passes as one Number token, and ReadCount and ReadFloat then
// refuse it because from_chars stops before its end.
bool IsNumberChar(unsigned char c) {
    return IsDigit(c) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
}

TokenKind Punctuation(unsigned char c) {
    switch (c) {
        case '{':
            return TokenKind::Open;
        case '}':
            return TokenKind::Close;
        case ',':
            return TokenKind::Comma;
        case ';':
            return TokenKind::Semicolon;
        default:
            return TokenKind::Bad;
    }
}

// Scans tokens on demand with one token of lookahead: Peek scans and keeps the result, and Next
// hands that one out before it scans again. Only pointers are held, so the text must outlive the
// lexer.
class Lexer {
  public:
    Lexer(const char* begin, const char* end) : p_(begin), end_(end) {}

    Token Next() {
        if (hasPeek_) {
            hasPeek_ = false;
            return peek_;
        }
        return Scan();
    }

    const Token& Peek() {
        if (!hasPeek_) {
            peek_ = Scan();
            hasPeek_ = true;
        }
        return peek_;
    }

    // After a Peek the scan has already moved on, so the waiting token's line is given; otherwise
    // this is the line where the last token ended.
    int Line() const { return hasPeek_ ? peek_.line : line_; }

  private:
    Token Make(TokenKind kind, const char* start) {
        Token t;
        t.kind = kind;
        t.text = std::string_view(start, static_cast<size_t>(p_ - start));
        t.line = tokenLine_;
        return t;
    }

    void SkipSpaceAndComments() {
        while (p_ < end_) {
            unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '\n') {
                ++line_;
                ++p_;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++p_;
            } else if (c == '#' || (c == '/' && p_ + 1 < end_ && p_[1] == '/')) {
                while (p_ < end_ && *p_ != '\n')
                    ++p_;
            } else {
                return;
            }
        }
    }

    Token Scan() {
        SkipSpaceAndComments();
        // Kept apart from line_, which moves on inside a string that spans lines: an error then
        // names the line where the string opens.
        tokenLine_ = line_;
        const char* start = p_;
        if (p_ >= end_) return Make(TokenKind::End, start);
        unsigned char c = static_cast<unsigned char>(*p_);
        if (TokenKind k = Punctuation(c); k != TokenKind::Bad) {
            ++p_;
            return Make(k, start);
        }
        if (c == '"') return ScanDelimited('"', TokenKind::String);
        if (c == '<') return ScanDelimited('>', TokenKind::Guid);
        if (IsNameStart(c)) {
            while (p_ < end_ && IsNameChar(static_cast<unsigned char>(*p_)))
                ++p_;
            return Make(TokenKind::Name, start);
        }
        // Letters were taken as names above, so an e belongs to a number only after its first
        // character: 1e5 is a Number, e5 a Name.
        if (IsDigit(c) || c == '-' || c == '+' || c == '.') {
            while (p_ < end_ && IsNumberChar(static_cast<unsigned char>(*p_)))
                ++p_;
            return Make(TokenKind::Number, start);
        }
        ++p_;
        return Make(TokenKind::Bad, start);
    }

    // A string or GUID: the text between the delimiters, which must close.
    Token ScanDelimited(char close, TokenKind kind) {
        const char* start = ++p_;
        while (p_ < end_ && *p_ != close) {
            if (*p_ == '\n') ++line_;
            ++p_;
        }
        if (p_ >= end_) return Make(TokenKind::Bad, start - 1);
        Token t = Make(kind, start);
        ++p_;
        return t;
    }

    const char* p_;
    const char* end_;
    int line_ = 1;
    int tokenLine_ = 1;
    Token peek_;
    bool hasPeek_ = false;
};

// Row-vector affine transform, as the file stores it: p' = p * m.
struct Matrix4 {
    float m[16];
};

// Moves a position in place; all three sums are finished before any is stored, since each needs
// the old x, y and z. The translation sits in m[12] to m[14]: with (10, 0, 0) there and an
// otherwise unit matrix, (1, 2, 3) becomes (11, 2, 3). The fourth column has no part in it.
void TransformPoint(const Matrix4& t, XMeshVertex* v) {
    const float* m = t.m;
    float x = v->x * m[0] + v->y * m[4] + v->z * m[8] + m[12];
    float y = v->x * m[1] + v->y * m[5] + v->z * m[9] + m[13];
    float z = v->x * m[2] + v->y * m[6] + v->z * m[10] + m[14];
    v->x = x;
    v->y = y;
    v->z = z;
}

// Frames nest; a hostile file must not exhaust the stack.
constexpr int MaxFrameDepth = 64;

// Recursive descent over the lexer, adding to one XMeshData. The method for an object starts with
// the type name already read and, on success, has consumed everything through the closing brace,
// so the caller goes on with what follows. On failure it returns false, which the callers hand up
// at once. Meshes share the vertex, index and material lists, so numbers local to a mesh are
// shifted on their way in.
class Reader {
  public:
    Reader(const char* begin, const char* end, XMeshData* out)
        : begin_(begin), end_(end), lex_(begin, end), out_(out) {}

    bool Run() {
        if (!ReadHeader()) return false;
        for (;;) {
            Token t = lex_.Next();
            if (t.kind == TokenKind::End) break;
            if (t.kind == TokenKind::Name) {
                if (t.text == "template") {
                    if (!SkipTemplate()) return false;
                } else if (t.text == "Frame") {
                    if (!ReadFrame(1)) return false;
                } else if (t.text == "Mesh") {
                    if (!ReadMesh()) return false;
                } else if (!SkipObject()) {
                    return false;
                }
            } else if (t.kind == TokenKind::Open) {
                if (!SkipBody()) return false;
            } else {
                return Fail(t, "unexpected text");
            }
        }
        if (!failed_ && meshCount_ == 0) return Fail(lex_.Line(), "the file holds no mesh");
        return !failed_;
    }

    const std::string& Error() const { return error_; }

  private:
    bool Fail(int line, const char* what) {
        if (!failed_) {
            failed_ = true;
            error_ = "line " + std::to_string(line) + ": " + what;
        }
        return false;
    }
    // An End or Bad token overrides the caller's text: a file cut short says more than what was
    // expected at that point. The first message recorded is the one kept.
    bool Fail(const Token& t, const char* what) {
        if (t.kind == TokenKind::End) return Fail(t.line, "the file ends too early");
        if (t.kind == TokenKind::Bad) return Fail(t.line, "unreadable character or open string");
        return Fail(t.line, what);
    }

    bool ReadHeader() {
        // "xof 0302txt 0032": magic, version, format, float size.
        size_t size = static_cast<size_t>(end_ - begin_);
        // The length test comes first because the fixed offsets below, up to byte 15, are read
        // without another check. It also stops an empty buffer, whose pointer may be null.
        if (size < 16 || std::memcmp(begin_, "xof ", 4) != 0) {
            return Fail(1, "not an .x file");
        }
        if (begin_[4] != '0' || begin_[5] != '3' || !IsDigit(begin_[6]) || !IsDigit(begin_[7])) {
            return Fail(1, "unknown .x version");
        }
        if (std::memcmp(begin_ + 8, "txt ", 4) != 0) {
            return Fail(1, "not the text form of .x (binary or compressed)");
        }
        if (std::memcmp(begin_ + 12, "0032", 4) != 0 && std::memcmp(begin_ + 12, "0064", 4) != 0) {
            return Fail(1, "unknown float size");
        }
        // Starts over just past the 16 header bytes. Line counting begins at 1 again, which is
        // right because the bytes checked above hold no line break.
        lex_ = Lexer(begin_ + 16, end_);
        return true;
    }

    // After "template": its name, then a braced body.
    bool SkipTemplate() {
        Token name = lex_.Next();
        if (name.kind != TokenKind::Name) return Fail(name, "template without a name");
        Token open = lex_.Next();
        if (open.kind != TokenKind::Open) return Fail(open, "template without a body");
        return SkipBody();
    }

    // After an object's type name: an optional object name, then its body.
    bool SkipObject() {
        if (!OpenObject()) return false;
        return SkipBody();
    }

    // One object name may follow the type name, as in "Mesh Cube {", and is dropped. On success
    // the lexer stands just behind the opening brace.
    bool OpenObject() {
        Token t = lex_.Next();
        if (t.kind == TokenKind::Name) t = lex_.Next();
        if (t.kind != TokenKind::Open) return Fail(t, "object without a body");
        return true;
    }

    // Skips to the brace that closes the one just read.
    bool SkipBody() {
        // The brace already read counts as 1: for { a { b } c } the depth goes 1, 2, 1, 0. Braces
        // in strings and comments do not count, as the lexer gives no Open or Close for them. A
        // counter instead of recursion keeps deep nesting off the stack.
        int depth = 1;
        while (depth > 0) {
            Token t = lex_.Next();
            if (t.kind == TokenKind::End || t.kind == TokenKind::Bad) {
                return Fail(t, "unclosed object");
            }
            if (t.kind == TokenKind::Open) ++depth;
            if (t.kind == TokenKind::Close) --depth;
        }
        return true;
    }

    // Separators between values vary from tool to tool (";", ";;", ";,"), so
    // any run of them is accepted before a value.
    void SkipSeparators() {
        while (lex_.Peek().kind == TokenKind::Comma || lex_.Peek().kind == TokenKind::Semicolon) {
            lex_.Next();
        }
    }

    Token NextValue() {
        SkipSeparators();
        return lex_.Next();
    }

    bool ReadCount(uint32_t* value, const char* what) {
        Token t = NextValue();
        if (t.kind != TokenKind::Number) return Fail(t, what);
        const char* first = t.text.data();
        const char* last = first + t.text.size();
        auto [ptr, ec] = std::from_chars(first, last, *value);
        // An unsigned target takes no sign, so -1 is refused rather than wrapped to a huge count,
        // and a value beyond 32 bits sets ec. The test against last refuses 3.0, which would
        // otherwise read as 3.
        if (ec != std::errc() || ptr != last) return Fail(t, what);
        return true;
    }

    bool ReadFloat(float* value) {
        Token t = NextValue();
        if (t.kind != TokenKind::Number) return Fail(t, "a number was expected");
        const char* first = t.text.data();
        const char* last = first + t.text.size();
        // from_chars accepts a leading '-' but not a '+', so the plus is stepped over here.
        if (first < last && *first == '+') ++first;
        auto [ptr, ec] = std::from_chars(first, last, *value);
        if (ec != std::errc() || ptr != last) return Fail(t, "a number was expected");
        return true;
    }

    bool ReadFrame(int depth) {
        // Run starts at depth 1, so 64 nested frames pass and the 65th is refused.
        if (depth > MaxFrameDepth) return Fail(lex_.Line(), "frames nested too deeply");
        if (!OpenObject()) return false;
        size_t firstVertex = out_->vertices.size();
        Matrix4 local{};
        // A frame may have no matrix; local is then still all zeros and would collapse its
        // vertices to the origin if it were applied.
        bool hasTransform = false;
        for (;;) {
            Token t = lex_.Next();
            if (t.kind == TokenKind::Close) break;
            if (t.kind == TokenKind::Name) {
                if (t.text == "FrameTransformMatrix") {
                    if (!ReadMatrix(&local)) return false;
                    hasTransform = true;
                } else if (t.text == "Frame") {
                    if (!ReadFrame(depth + 1)) return false;
                } else if (t.text == "Mesh") {
                    if (!ReadMesh()) return false;
                } else if (!SkipObject()) {
                    return false;
                }
            } else if (t.kind == TokenKind::Open) {
                if (!SkipBody()) return false;  // a reference to an object elsewhere
            } else {
                return Fail(t, "unexpected text in a frame");
            }
        }
        // Applied when the frame closes, so that it also covers meshes given
        // before the matrix and child frames already moved by their own.
        if (hasTransform) {
            // The range includes the vertices of child frames, which closed earlier, so the inner
            // matrix acts first: with a child shift of 5 and a parent shift of 10 along x, a
            // vertex at 1 goes to 6, then to 16.
            for (size_t i = firstVertex; i < out_->vertices.size(); ++i) {
                TransformPoint(local, &out_->vertices[i]);
            }
        }
        return true;
    }

    bool ReadMatrix(Matrix4* m) {
        if (!OpenObject()) return false;
        for (float& value : m->m) {
            if (!ReadFloat(&value)) return false;
        }
        SkipSeparators();
        Token t = lex_.Next();
        if (t.kind != TokenKind::Close) return Fail(t, "a transform holds 16 numbers");
        return true;
    }

    // Reads the vertices, the faces and then the inner objects, in file order. Each triangle adds
    // three indices and one material entry, which keeps indices three times as long as
    // triangleMaterials. A failure leaves what was added so far; ParseXMesh clears it.
    bool ReadMesh() {
        if (!OpenObject()) return false;
        ++meshCount_;
        XMeshData& d = *out_;
        const uint32_t base = static_cast<uint32_t>(d.vertices.size());
        const size_t firstTriangle = d.triangleMaterials.size();

        uint32_t vertexCount = 0;
        if (!ReadCount(&vertexCount, "a vertex count was expected")) return false;
        // Comparing with the room left avoids the overflow that base + vertexCount could have.
        // Earlier meshes passed the same test, so base is within the limit.
        if (vertexCount > XMeshMaxVertices - base) return Fail(lex_.Line(), "too many vertices");
        for (uint32_t i = 0; i < vertexCount; ++i) {
            XMeshVertex v{};
            if (!ReadFloat(&v.x) || !ReadFloat(&v.y) || !ReadFloat(&v.z)) return false;
            d.vertices.push_back(v);
        }

        uint32_t faceCount = 0;
        if (!ReadCount(&faceCount, "a face count was expected")) return false;
        // The triangles that each face became, for the material list.
        faceTriangles_.clear();
        for (uint32_t f = 0; f < faceCount; ++f) {
            uint32_t corners = 0;
            if (!ReadCount(&corners, "a face's corner count was expected")) return false;
            if (corners < 3) return Fail(lex_.Line(), "a face needs at least 3 corners");
            // A face of n corners gives n - 2 triangles; the test for 3 corners above keeps this
            // unsigned subtraction from wrapping.
            if (corners - 2 > XMeshMaxTriangles - d.triangleMaterials.size()) {
                return Fail(lex_.Line(), "too many faces");
            }
            uint32_t first = 0, previous = 0;
            // A fan around the first corner: corners 0 1 2 3 give the triangles 0 1 2 and 0 2 3,
            // which keeps the face's winding.
            for (uint32_t k = 0; k < corners; ++k) {
                uint32_t index = 0;
                if (!ReadCount(&index, "a vertex index was expected")) return false;
                if (index >= vertexCount) return Fail(lex_.Line(), "vertex index out of range");
                // The range test above uses the mesh's own numbering, so the shift comes after it:
                // with 100 vertices from earlier meshes, index 3 becomes 103.
                index += base;
                if (k == 0) {
                    first = index;
                } else if (k >= 2) {
                    d.indices.push_back(first);
                    d.indices.push_back(previous);
                    d.indices.push_back(index);
                    // Provisional: the first material number of this mesh. ReadMaterialList
                    // overwrites it; without a list it stands.
                    d.triangleMaterials.push_back(d.materialCount);
                }
                previous = index;
            }
            faceTriangles_.push_back(corners - 2);
        }

        bool hasMaterials = false;
        for (;;) {
            SkipSeparators();
            Token t = lex_.Next();
            if (t.kind == TokenKind::Close) break;
            if (t.kind == TokenKind::Name) {
                if (t.text == "MeshTextureCoords") {
                    if (!ReadTextureCoords(base, vertexCount)) return false;
                } else if (t.text == "MeshMaterialList") {
                    if (hasMaterials) return Fail(t, "two material lists in one mesh");
                    if (!ReadMaterialList(firstTriangle)) return false;
                    hasMaterials = true;
                } else if (!SkipObject()) {
                    return false;
                }
            } else if (t.kind == TokenKind::Open) {
                if (!SkipBody()) return false;
            } else {
                return Fail(t, "unexpected text in a mesh");
            }
        }
        if (!hasMaterials) {
            // Every triangle already carries materialCount: one material.
            if (d.materialCount >= XMeshMaxMaterials)
                return Fail(lex_.Line(), "too many materials");
            d.materialCount += 1;
        }
        return true;
    }

    bool ReadTextureCoords(uint32_t base, uint32_t vertexCount) {
        if (!OpenObject()) return false;
        uint32_t count = 0;
        if (!ReadCount(&count, "a texture coordinate count was expected")) return false;
        // Coordinates belong to vertices by position, so the counts must agree. This also keeps
        // base + i inside the vertices that ReadMesh has just added.
        if (count != vertexCount) {
            return Fail(lex_.Line(), "texture coordinate count differs from the vertex count");
        }
        for (uint32_t i = 0; i < count; ++i) {
            XMeshVertex& v = out_->vertices[base + i];
            if (!ReadFloat(&v.u) || !ReadFloat(&v.v)) return false;
        }
        SkipSeparators();
        Token t = lex_.Next();
        if (t.kind != TokenKind::Close) return Fail(t, "too many texture coordinates");
        return true;
    }

    // Gives each triangle its face's material, shifted past those of earlier meshes. The file has
    // one number per face but the output one per triangle, so faceTriangles_ tells how often to
    // repeat it. With materialCount 2 and a list of 3 materials, two quads numbered 0 and 2 give 2
    // 2 4 4, and materialCount becomes 5.
    bool ReadMaterialList(size_t firstTriangle) {
        if (!OpenObject()) return false;
        XMeshData& d = *out_;
        uint32_t materials = 0, indexCount = 0;
        if (!ReadCount(&materials, "a material count was expected")) return false;
        if (materials == 0) return Fail(lex_.Line(), "a material list without materials");
        if (materials > XMeshMaxMaterials - d.materialCount) {
            return Fail(lex_.Line(), "too many materials");
        }
        if (!ReadCount(&indexCount, "a face material count was expected")) return false;
        if (indexCount > faceTriangles_.size()) {
            return Fail(lex_.Line(), "more face materials than faces");
        }
        // A short list gives the remaining faces its last material.
        uint32_t material = 0;
        size_t triangle = firstTriangle;
        for (size_t f = 0; f < faceTriangles_.size(); ++f) {
            // Past the end of the list, material keeps its last value; with an indexCount of 0 it
            // is still 0.
            if (f < indexCount) {
                if (!ReadCount(&material, "a face material was expected")) return false;
                if (material >= materials) return Fail(lex_.Line(), "material index out of range");
            }
            for (uint32_t k = 0; k < faceTriangles_[f]; ++k) {
                d.triangleMaterials[triangle++] = d.materialCount + material;
            }
        }
        // Raised only now, because the loop above needs the old count as its offset. Each declared
        // material takes a number, whether a face uses it or not.
        d.materialCount += materials;
        // The materials themselves (inline or by reference) are not used.
        for (;;) {
            SkipSeparators();
            Token t = lex_.Next();
            if (t.kind == TokenKind::Close) return true;
            if (t.kind == TokenKind::Name) {
                if (!SkipObject()) return false;
            } else if (t.kind == TokenKind::Open) {
                if (!SkipBody()) return false;
            } else {
                return Fail(t, "unexpected text in a material list");
            }
        }
    }

    const char* begin_;
    const char* end_;
    Lexer lex_;
    XMeshData* out_;
    // Triangles per face of the mesh being read, in file order; their sum is the number of
    // triangles added since firstTriangle.
    std::vector<uint32_t> faceTriangles_;
    int meshCount_ = 0;
    bool failed_ = false;
    std::string error_;
};

}  // namespace

// Gives a whole mesh or an empty one: what a failed run had added is thrown away. The error text
// is written only on failure, and error may be null.
bool ParseXMesh(const char* bytes, size_t size, XMeshData* out, std::string* error) {
    *out = XMeshData{};
    Reader reader(bytes, bytes + size, out);
    if (reader.Run()) return true;
    *out = XMeshData{};
    if (error) *error = reader.Error();
    return false;
}

bool LoadXMeshFile(const char* path, XMeshData* out, std::string* error) {
    *out = XMeshData{};
    struct stat st {};
    // fopen succeeds on a directory here, so look first.
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error) *error = std::string(path) + ": no such file";
        return false;
    }
    if (static_cast<uint64_t>(st.st_size) > XMeshMaxFileBytes) {
        if (error) *error = std::string(path) + ": file too large";
        return false;
    }
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        if (error) *error = std::string(path) + ": cannot be opened";
        return false;
    }
    std::vector<char> bytes;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        if (bytes.size() + n > XMeshMaxFileBytes) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    // fread returns 0 both at the end and on an error, and ferror tells them apart; it needs the
    // stream still open, so it comes before fclose.
    bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (readError) {
        if (error) *error = std::string(path) + ": read error";
        return false;
    }
    std::string message;
    if (!ParseXMesh(bytes.data(), bytes.size(), out, &message)) {
        if (error) *error = std::string(path) + ": " + message;
        return false;
    }
    return true;
}

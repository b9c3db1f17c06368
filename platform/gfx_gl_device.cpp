// The OpenGL 3.3 core device: one shader reproduces texture stage 0, the
// alpha test and linear vertex fog; the picture is drawn into a 640 x 480
// framebuffer (colour + 16-bit depth) and copied into the window's drawable
// on present, letterboxed when the drawable has another size.
//
// The framebuffer is drawn top row first (clip-space y is negated), so that
// its rows, the rasteriser's tie rules and read-back all follow screen
// coordinates with y pointing down, as the game's 2D code assumes. With y
// negated, a triangle that is clockwise on the screen is counter-clockwise in
// GL's window coordinates: the game's "cull counter-clockwise" becomes GL's
// front face CCW with back faces culled.
//
// Triangles drawn from memory (quads, glyphs, billboards, marks: hundreds of
// tiny draws a frame) are gathered while no state changes and sent as one
// triangle list; their positions are taken through the world transform on
// the CPU, so that a new world transform per billboard does not break the
// batch. Anything that could change what they look like sends them first.
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/gfx_cpu_device.h"
#include "platform/screen_geometry.h"
#include "platform/window.h"

namespace {

// The shaders are compiled once per combination of the fixed-function states
// that decide their branches (see ProgramKey): the rasteriser then runs a
// straight-line fragment program instead of testing uniforms per pixel.
const char* const VertexShader = R"(
const bool pretransformed = PRETRANSFORMED != 0;
const bool fogOn = FOG_ON != 0;
layout(location = 0) in vec4 inPosition;
layout(location = 1) in vec4 inColor;
layout(location = 2) in vec2 inTexCoord;
uniform mat4 worldView;
uniform mat4 projection;
uniform float fogStart;
uniform float fogEnd;
out vec4 color;
out vec2 texCoord;
out float fogFactor;
void main() {
    color = inColor;
    texCoord = inTexCoord;
    fogFactor = 1.0;
    if (pretransformed) {
        // Pixel centres lie at integer coordinates; depth is z as given.
        float w = inPosition.w != 0.0 ? 1.0 / inPosition.w : 1.0;
        vec3 ndc = vec3((inPosition.x + 0.5) * (2.0 / 640.0) - 1.0,
                        (inPosition.y + 0.5) * (2.0 / 480.0) - 1.0,
                        inPosition.z * 2.0 - 1.0);
        gl_Position = vec4(ndc * w, w);
    } else {
        vec4 eye = worldView * vec4(inPosition.xyz, 1.0);
        vec4 clip = projection * eye;
        // Depth 0..w becomes GL's -w..w; y is negated (see the file comment).
        // The half-pixel shift puts pixel centres where the pre-transformed
        // path has them, so 3D and 2D drawing line up.
        gl_Position = vec4(clip.x + clip.w * (1.0 / 640.0), -clip.y + clip.w * (1.0 / 480.0),
                           2.0 * clip.z - clip.w, clip.w);
        if (fogOn) fogFactor = clamp((fogEnd - eye.z) / (fogEnd - fogStart), 0.0, 1.0);
    }
}
)";

// Colour and alpha run through Stage separately. With a texture and the default states, rgb is
// texel times vertex colour and alpha is the texel's alone. Alpha is rounded to 0..255 before the
// test, so 0.5 compares as 128. The test comes before the fog, and the fog mixes rgb only; a
// fogFactor of 1 leaves the colour unchanged.
const char* const FragmentShader = R"(
const bool hasTexture = HAS_TEXTURE != 0;
const ivec3 colorStage = ivec3(COLOR_STAGE);  // op, arg1, arg2
const ivec3 alphaStage = ivec3(ALPHA_STAGE);
const int alphaFunc = ALPHA_FUNC;             // 1 never .. 8 always
in vec4 color;
in vec2 texCoord;
in float fogFactor;
uniform sampler2D stageTexture;
uniform int alphaRef;
uniform vec3 fogColor;
out vec4 fragColor;

vec4 Arg(int arg, vec4 texel) { return arg == 2 ? texel : color; }


vec4 Stage(ivec3 stage, vec4 texel) {
    if (stage.x == 2) return Arg(stage.y, texel);
    if (stage.x == 3) return Arg(stage.z, texel);
    if (stage.x == 4) return Arg(stage.y, texel) * Arg(stage.z, texel);
    return color;
}

bool Passes(int func, int a, int ref) {
    if (func == 1) return false;
    if (func == 2) return a < ref;
    if (func == 3) return a == ref;
    if (func == 4) return a <= ref;
    if (func == 5) return a > ref;
    if (func == 6) return a != ref;
    if (func == 7) return a >= ref;
    return true;
}

void main() {
    vec4 texel = hasTexture ? texture(stageTexture, texCoord) : vec4(1.0);
    vec3 rgb = Stage(colorStage, texel).rgb;
    float a = Stage(alphaStage, texel).a;
    if (!Passes(alphaFunc, int(a * 255.0 + 0.5), alphaRef)) discard;
    fragColor = vec4(mix(fogColor, rgb, fogFactor), a);
}
)";

// One buffer serves every error message, so a pointer handed out through an error parameter holds
// its text only until the next SetError.
char errorText[512];

// Text that does not fit the buffer is cut; a null detail prints as nothing.
const char* SetError(const char* what, const char* detail) {
    std::snprintf(errorText, sizeof errorText, "%s: %s", what, detail ? detail : "");
    return errorText;
}

// Returns 0 on failure with the shader already deleted, so the caller has nothing to free. The log
// is read before the deletion because it goes with the shader.
GLuint Compile(GLenum kind, const char* source, const char** error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Shorter than errorText, so the "shader: " prefix and the whole log fit together.
        char log[400] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        if (error) *error = SetError("shader", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Each type has a GL mode that takes the same number of vertices per primitive, so counts pass
// through unchanged. The last return catches values outside the enum.
GLenum GlPrimitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveTriangleList:
            return GL_TRIANGLES;
        case PrimitiveTriangleStrip:
            return GL_TRIANGLE_STRIP;
        case PrimitiveTriangleFan:
            return GL_TRIANGLE_FAN;
        case PrimitiveLineList:
            return GL_LINES;
        case PrimitiveLineStrip:
            return GL_LINE_STRIP;
    }
    return GL_TRIANGLES;
}

// CompareAlways and values outside the enum share the default, so an unknown function lets
// everything pass.
GLenum GlCompare(uint32_t func) {
    switch (func) {
        case CompareNever:
            return GL_NEVER;
        case CompareLess:
            return GL_LESS;
        case CompareEqual:
            return GL_EQUAL;
        case CompareLessEqual:
            return GL_LEQUAL;
        case CompareGreater:
            return GL_GREATER;
        case CompareNotEqual:
            return GL_NOTEQUAL;
        case CompareGreaterEqual:
            return GL_GEQUAL;
        default:
            return GL_ALWAYS;
    }
}

// BlendOne has no case of its own: it shares the default with unknown factors.
GLenum GlBlend(uint32_t factor) {
    switch (factor) {
        case BlendZero:
            return GL_ZERO;
        case BlendSrcColor:
            return GL_SRC_COLOR;
        case BlendInvSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendSrcAlpha:
            return GL_SRC_ALPHA;
        case BlendInvSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case BlendDestAlpha:
            return GL_DST_ALPHA;
        case BlendInvDestAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case BlendDestColor:
            return GL_DST_COLOR;
        case BlendInvDestColor:
            return GL_ONE_MINUS_DST_COLOR;
        default:
            return GL_ONE;
    }
}

// AddressWrap and unknown modes both repeat.
GLint GlAddress(uint32_t mode) {
    if (mode == AddressMirror) return GL_MIRRORED_REPEAT;
    if (mode == AddressClamp) return GL_CLAMP_TO_EDGE;
    return GL_REPEAT;
}

// The states that select a shader variant, each reduced to the values the
// shaders tell apart: stage ops 2 (arg 1), 3 (arg 2), 4 (modulate), else the
// vertex colour; arguments 2 (texture), else the vertex colour; alpha tests
// 1 to 7, else always.
struct ProgramKey {
    // Two state sets that give equal keys share one program. Values that can change without a new
    // program, such as the alpha reference, the fog range and the fog colour, stay out of the key
    // and are uniforms.
    bool pretransformed = false, fogOn = false, hasTexture = false;
    int colorStage[3] = {0, 0, 0}, alphaStage[3] = {0, 0, 0};
    int alphaFunc = 8;

    // Compares every member, arrays included, so a field added here takes part in the lookup at
    // once. It must also reach ShaderSource, or different keys would build identical programs.
    bool operator==(const ProgramKey&) const = default;
};

// OpDisable and unknown operations fold to 0. Stage in the fragment shader has no branch for 0 and
// returns the vertex colour.
int StageOpKey(uint32_t op) {
    return op == 2 || op == 3 || op == 4 ? static_cast<int>(op) : 0;
}
// ArgDiffuse and ArgCurrent fold together: with a single stage there is no earlier result for
// "current" to mean, so both read the vertex colour.
int StageArgKey(uint32_t arg) {
    return arg == 2 ? 2 : 0;
}

// The defines go in front of the body because #version has to come before any other code in a GLSL
// shader. The default states with a texture bound give COLOR_STAGE 4, 2, 0, ALPHA_STAGE 2, 2, 0
// and ALPHA_FUNC 8. Both shaders get the full set and use what they need.
std::string ShaderSource(const char* body, const ProgramKey& k) {
    char defines[512];
    std::snprintf(defines, sizeof defines,
                  "#version 330 core\n#define PRETRANSFORMED %d\n#define FOG_ON %d\n"
                  "#define HAS_TEXTURE %d\n#define COLOR_STAGE %d, %d, %d\n"
                  "#define ALPHA_STAGE %d, %d, %d\n#define ALPHA_FUNC %d\n",
                  k.pretransformed, k.fogOn, k.hasTexture, k.colorStage[0], k.colorStage[1],
                  k.colorStage[2], k.alphaStage[0], k.alphaStage[1], k.alphaStage[2], k.alphaFunc);
    return std::string(defines) + body;
}

// One linked variant and where its uniforms are.
struct GlProgram {
    // The key the program was built from; ProgramFor compares it to find the variant again.
    ProgramKey key;
    GLuint name = 0;
    // GL reports -1 for a uniform that a variant does not use, and ignores writes to location -1.
    // ApplyStates can therefore set every uniform without asking which variant is active; one
    // without fog simply drops fogStart and fogEnd.
    GLint worldView = -1, projection = -1, fogStart = -1, fogEnd = -1;
    GLint alphaRef = -1, fogColor = -1;
};

// Despite the name the floats are copied in order. A translation in m[3][0..2] lands in
// out[12..14], which is where GL's column-major layout keeps it, so the uploads pass GL_FALSE for
// transposing.
void TransposeInto(const Matrix& m, float out[16]) {
    // Our matrices are row-major for row vectors; GL reads column-major for
    // column vectors. The same 16 floats therefore mean the same transform.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out[i * 4 + j] = m.m[i][j];
}

// The base class keeps the states and calls the hooks; this class turns them into GL calls. A draw
// either joins the batch or goes out at once after the batch has been flushed. The constructor
// only stores its arguments, so Open must succeed before any hook is used. After a failed Open the
// object is good only for deletion.
class GlGfxDevice : public CpuGfxDevice {
  public:
    GlGfxDevice(SDL_Window* window, const GfxPresentParams& params)
        : window_(window), params_(params) {}
    ~GlGfxDevice() override;

    bool Open(const char** error);

  protected:
    // The held triangles were gathered under the old states, and Flush reads the state fields as
    // they are when it runs. It therefore has to run before the new value is stored.
    void BeforeStateChange() override { Flush(); }
    void DeviceDraw(const DrawCall& call) override;
    void DeviceClear(uint32_t flags, uint32_t argb, float depth) override;
    void DevicePresent() override;
    void DeviceTextureChanged(GfxTexture& texture) override;
    void DeviceTextureReleased(GfxTexture& texture) override;
    void DeviceVertexBufferChanged(GfxVertexBuffer& buffer) override;
    void DeviceIndexBufferChanged(GfxIndexBuffer& buffer) override;
    void DeviceVertexBufferReleased(GfxVertexBuffer& buffer) override;
    void DeviceIndexBufferReleased(GfxIndexBuffer& buffer) override;
    bool DeviceReadPixels(uint32_t* argb) override;

  private:
    ProgramKey CurrentProgramKey() const;
    GlProgram* ProgramFor(const ProgramKey& key, const char** error);
    void ApplyStates();
    void SetWorldView(bool worldApplied);
    void BindLayout(GLuint vbo, uintptr_t offset, uint32_t stride);
    bool Batchable(const DrawCall& call) const;
    void AddToBatch(const DrawCall& call);
    void Flush();

    // Triangles held back: vertices of the current format at batchStride_,
    // positions already in world space unless pre-transformed.
    std::vector<uint8_t> batch_;
    // Zero means nothing is held back. Otherwise batch_ holds exactly batchVertices_ *
    // batchStride_ bytes.
    uint32_t batchVertices_ = 0;
    uint32_t batchStride_ = 0;

    // Borrowed: the destructor deletes the context but leaves the window alone, so the window must
    // outlive the device.
    SDL_Window* window_;
    GfxPresentParams params_;
    SDL_GLContext context_ = nullptr;
    // A handful of variants are in use in a game; they are looked up in order.
    // A deque keeps them in place as more are added.
    std::deque<GlProgram> programs_;
    // Points into programs_. After a successful Open it is never null, because ApplyStates
    // replaces it only with a program that was built.
    GlProgram* program_ = nullptr;
    // The two stream buffers are refilled by each flush or direct draw from memory that needs
    // them; buffers made by the game have GL names of their own.
    GLuint vao_ = 0, streamVbo_ = 0, streamIbo_ = 0, sampler_ = 0;
    GLuint framebuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
};

// Makes the context, the first program, the shared GL objects and the offscreen picture, in that
// order. On failure it returns at once and leaves whatever exists to the destructor, which tests
// each name before deleting it.
bool GlGfxDevice::Open(const char** error) {
    // SDL reads these attributes when it creates a context, so they have to be set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        if (error) *error = SetError("no OpenGL 3.3 core context", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // The version is encoded as ten times the major number plus the minor, so 3.3 reads as 33.
    if (epoxy_gl_version() < 33) {
        if (error) *error = SetError("OpenGL 3.3 needed", "");
        return false;
    }
    // With an interval of 0 a swap does not wait for the vertical retrace, so Present does not
    // pace the frames.
    SDL_GL_SetSwapInterval(0);

    // The default states' variant proves that the shaders build here.
    program_ = ProgramFor(CurrentProgramKey(), error);
    if (!program_) return false;
    glUseProgram(program_->name);

    glGenVertexArrays(1, &vao_);
    // A core profile context needs a vertex array bound for attribute setup and draws. This one
    // stays bound for the device's whole life, and BindLayout rewrites it for each draw.
    glBindVertexArray(vao_);
    glGenBuffers(1, &streamVbo_);
    glGenBuffers(1, &streamIbo_);
    glGenSamplers(1, &sampler_);
    // A sampler object on unit 0 overrides the filter and wrap settings stored in the textures.
    // The stage states can thus be set in one place, whichever texture is bound.
    glBindSampler(0, sampler_);

    glGenFramebuffers(1, &framebuffer_);
    // The offscreen picture stays the render target from here on; DevicePresent is the one place
    // that switches away, and it switches back.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &colorBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GfxScreenWidth, GfxScreenHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, GfxScreenWidth, GfxScreenHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        if (error) *error = SetError("offscreen picture", "framebuffer incomplete");
        return false;
    }
    // The viewport covers the offscreen picture, not the window, and is never changed later. With
    // this depth range the shader's remapping cancels out: a depth of 0.25 becomes -0.5 in clip
    // space and is stored as 0.25 again.
    glViewport(0, 0, GfxScreenWidth, GfxScreenHeight);
    glDepthRange(0.0, 1.0);
    // Texels and pixels read back are 4 bytes each, so every row is already a multiple of 4 and no
    // padding is assumed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // 256 KiB, room for 10922 vertices of 24 bytes before the vector has to grow. Clearing the
    // batch keeps this memory for the next one.
    batch_.reserve(256u << 10);
    // Only the program is set in GL so far; this makes the first draw send every state.
    statesChanged_ = true;
    return true;
}

// Resources have to be released here and not in the base destructor: by then the hooks of this
// class no longer run and the context is gone. Held triangles are dropped rather than drawn, so a
// Flush reached during the release finds nothing to send.
GlGfxDevice::~GlGfxDevice() {
    // Without a context Open failed at its first step, and no GL object can exist.
    if (!context_) return;
    // The deletions below act on the current context, so this one has to be current.
    SDL_GL_MakeCurrent(window_, context_);
    batch_.clear();
    batchVertices_ = 0;
    ReleaseAllResources();
    for (GlProgram& p : programs_)
        glDeleteProgram(p.name);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (streamVbo_) glDeleteBuffers(1, &streamVbo_);
    if (streamIbo_) glDeleteBuffers(1, &streamIbo_);
    if (sampler_) glDeleteSamplers(1, &sampler_);
    if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    SDL_GL_DeleteContext(context_);
}

// Reads the states, the vertex format and the bound texture, and reduces them to what the shaders
// tell apart. A change to any of these must set statesChanged_, or ApplyStates would go on using
// the old variant.
ProgramKey GlGfxDevice::CurrentProgramKey() const {
    const uint32_t* rs = renderStates_;
    const uint32_t* ts = stageStates_;
    ProgramKey k;
    k.pretransformed = format_ == FormatXyzrhwDiffuseTex1;
    // Fog needs both the switch and the linear mode; with the default FogNone, switching it on
    // changes nothing.
    k.fogOn = rs[StateFog] && rs[StateFogMode] == FogLinear;
    // A texture that has no GL name yet counts as no texture and draws as white.
    k.hasTexture = texture_ != nullptr && texture_->glName != 0;
    k.colorStage[0] = StageOpKey(ts[StageColorOp]);
    k.colorStage[1] = StageArgKey(ts[StageColorArg1]);
    k.colorStage[2] = StageArgKey(ts[StageColorArg2]);
    k.alphaStage[0] = StageOpKey(ts[StageAlphaOp]);
    k.alphaStage[1] = StageArgKey(ts[StageAlphaArg1]);
    k.alphaStage[2] = StageArgKey(ts[StageAlphaArg2]);
    // A disabled alpha test becomes "always", so it shares a program with an enabled test that
    // passes everything. Values outside 1 to 7 also end up as 8.
    const uint32_t func = rs[StateAlphaTest] ? rs[StateAlphaFunc] : 8;
    k.alphaFunc = func >= 1 && func <= 7 ? static_cast<int>(func) : 8;
    return k;
}

// Looks for the key among the built programs and compiles a new one on a miss. Returned pointers
// stay valid, since programs_ only grows at its end. On failure it returns null and adds nothing,
// so the next call with that key tries again. A newly built program is left in use.
GlProgram* GlGfxDevice::ProgramFor(const ProgramKey& key, const char** error) {
    for (GlProgram& p : programs_)
        if (p.key == key) return &p;
    const std::string vsSource = ShaderSource(VertexShader, key);
    const std::string fsSource = ShaderSource(FragmentShader, key);
    GLuint vs = Compile(GL_VERTEX_SHADER, vsSource.c_str(), error);
    // The fragment shader is compiled only after the vertex shader succeeded, so fs being 0 stands
    // for either failure.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fsSource.c_str(), error) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return nullptr;
    }
    GlProgram p;
    p.key = key;
    p.name = glCreateProgram();
    glAttachShader(p.name, vs);
    glAttachShader(p.name, fs);
    glLinkProgram(p.name);
    // A shader attached to a program is only marked for deletion and goes away with the program,
    // so this is right whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(p.name, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[400] = {};
        glGetProgramInfoLog(p.name, sizeof log, nullptr, log);
        if (error) *error = SetError("shader link", log);
        glDeleteProgram(p.name);
        return nullptr;
    }
    p.worldView = glGetUniformLocation(p.name, "worldView");
    p.projection = glGetUniformLocation(p.name, "projection");
    p.fogStart = glGetUniformLocation(p.name, "fogStart");
    p.fogEnd = glGetUniformLocation(p.name, "fogEnd");
    p.alphaRef = glGetUniformLocation(p.name, "alphaRef");
    p.fogColor = glGetUniformLocation(p.name, "fogColor");
    // glUniform1i writes to the program in use. The sampler's unit is part of the program and
    // stays 0, so setting it once is enough.
    glUseProgram(p.name);
    glUniform1i(glGetUniformLocation(p.name, "stageTexture"), 0);
    programs_.push_back(p);
    return &programs_.back();
}

// Brings GL in line with the state fields, or returns at once when nothing has changed. Uniforms
// belong to a program, so a switch to another variant needs them all again; that is why every
// state is sent rather than just the changed one. The world transform is left to SetWorldView, as
// changing it does not set the flag.
void GlGfxDevice::ApplyStates() {
    if (!statesChanged_) return;
    statesChanged_ = false;
    const uint32_t* rs = renderStates_;
    const uint32_t* ts = stageStates_;
    // A variant that cannot be built (it built at start-up with the same
    // sources) keeps the last one.
    if (GlProgram* p = ProgramFor(CurrentProgramKey(), nullptr)) program_ = p;
    glUseProgram(program_->name);

    // With the depth test off GL writes no depth either, whatever the depth mask says.
    if (rs[StateDepthTest]) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GlCompare(rs[StateDepthFunc]));
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(rs[StateDepthWrite] ? GL_TRUE : GL_FALSE);
    // The culled side is always GL_BACK; what changes is which winding counts as the front.
    // CullNone and unknown values draw both sides.
    if (rs[StateCullMode] == CullCounterClockwise || rs[StateCullMode] == CullClockwise) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(rs[StateCullMode] == CullCounterClockwise ? GL_CCW : GL_CW);
    } else {
        glDisable(GL_CULL_FACE);
    }
    if (rs[StateAlphaBlend]) {
        glEnable(GL_BLEND);
        glBlendFunc(GlBlend(rs[StateSourceBlend]), GlBlend(rs[StateDestBlend]));
    } else {
        glDisable(GL_BLEND);
    }
    // Keeps the reference within the 0..255 range that the shader's rounded alpha has: 0x180
    // becomes 0x80, which is 128.
    glUniform1i(program_->alphaRef, static_cast<GLint>(rs[StateAlphaRef] & 0xFF));

    float fogStart = BitsFloat(rs[StateFogStart]);
    float fogEnd = BitsFloat(rs[StateFogEnd]);
    // Start and end equal would divide by zero: everything beyond is fogged.
    if (fogEnd == fogStart) fogEnd = fogStart + 1e-6f;
    glUniform1f(program_->fogStart, fogStart);
    glUniform1f(program_->fogEnd, fogEnd);
    uint32_t fog = rs[StateFogColor];
    glUniform3f(program_->fogColor, ((fog >> 16) & 0xFF) / 255.0f, ((fog >> 8) & 0xFF) / 255.0f,
                (fog & 0xFF) / 255.0f);

    float m[16];
    TransposeInto(transforms_[TransformProjection], m);
    glUniformMatrix4fv(program_->projection, 1, GL_FALSE, m);

    const GfxTexture* texture = texture_;
    glActiveTexture(GL_TEXTURE0);
    // Binding 0 is harmless to the draw, because without a texture the chosen variant never
    // samples.
    glBindTexture(GL_TEXTURE_2D, texture ? texture->glName : 0);

    // GL folds two states into one minifying filter. Linear min with point mip gives
    // GL_LINEAR_MIPMAP_NEAREST: smooth within the nearest level. With FilterNone, or any other mip
    // value, the plain filter stays and only level 0 is sampled.
    bool linearMin = ts[StageMinFilter] == FilterLinear;
    GLint minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
    if (ts[StageMipFilter] == FilterPoint)
        minFilter = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    if (ts[StageMipFilter] == FilterLinear)
        minFilter = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, minFilter);
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER,
                        ts[StageMagFilter] == FilterLinear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GlAddress(ts[StageAddressU]));
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GlAddress(ts[StageAddressV]));
}

// With row vectors world times view applies the world first. Batched vertices already carry it, so
// worldApplied leaves the view alone. This writes to the program in use and must therefore follow
// ApplyStates. It runs for every draw sent, since the world transform may have changed without any
// flag.
void GlGfxDevice::SetWorldView(bool worldApplied) {
    float m[16];
    TransposeInto(worldApplied
                      ? transforms_[TransformView]
                      : MatrixMultiply(transforms_[TransformWorld], transforms_[TransformView]),
                  m);
    glUniformMatrix4fv(program_->worldView, 1, GL_FALSE, m);
}

// Describes the vertices in vbo, the first one starting at byte `offset`, to attributes 0
// (position), 1 (colour) and 2 (texture coordinates). The layout follows format_, so the data must
// be in the current format. The field offsets mirror the vertex structs: in BlockVertex the colour
// is at 12 and u at 16.
void GlGfxDevice::BindLayout(GLuint vbo, uintptr_t offset, uint32_t stride) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // With a buffer bound, GL takes the pointer argument as a byte offset into that buffer.
    auto at = [offset](uintptr_t field) { return reinterpret_cast<const void*>(offset + field); };
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(2);
    switch (format_) {
        case FormatXyzDiffuseTex1:
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
            // Enabled per format, because a draw with FormatXyzTex1 leaves this array disabled in
            // the shared vertex array.
            glEnableVertexAttribArray(1);
            // GL_BGRA reads the four bytes in their memory order B, G, R, A and hands them to the
            // shader as red, green, blue, alpha, scaled to 0..1.
            glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(12));
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(16));
            break;
        case FormatXyzTex1:
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
            // No colour in the vertices: white.
            glDisableVertexAttribArray(1);
            // A disabled attribute array supplies this constant to every vertex.
            glVertexAttrib4f(1, 1.0f, 1.0f, 1.0f, 1.0f);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(12));
            break;
        case FormatXyzrhwDiffuseTex1:
            // All four floats are passed: the fourth is rhw, which the shader inverts to get w.
            glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, at(0));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(16));
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(20));
            break;
    }
}

// Only unindexed triangles from memory are held back. Lines, indexed draws and draws from buffers
// go out directly.
bool GlGfxDevice::Batchable(const DrawCall& call) const {
    if (!call.vertices || call.indexCount != 0) return false;
    return call.type == PrimitiveTriangleList || call.type == PrimitiveTriangleFan ||
           call.type == PrimitiveTriangleStrip;
}

// Rewrites lists, fans and strips as separate triangles, so that draws of different kinds can
// share one GL call. A fan or strip of n vertices gives n - 2 triangles: a quad of 4 becomes 2
// triangles and 6 batched vertices. The subtraction is unsigned, so it relies on the caller
// passing at least 2 vertices.
void GlGfxDevice::AddToBatch(const DrawCall& call) {
    uint32_t stride = call.stride;
    uint32_t triangles =
        call.type == PrimitiveTriangleList ? call.vertexCount / 3 : call.vertexCount - 2;
    // One batch is drawn with one layout, so vertices of another stride cannot join it.
    if (batchVertices_ > 0 && batchStride_ != stride) Flush();
    // A batch stays well below what one upload should carry.
    if (batch_.size() + size_t{triangles} * 3 * stride > (4u << 20)) Flush();
    // Set only after the possible flushes above, which still need the stride of the vertices they
    // send.
    batchStride_ = stride;
    // Pre-transformed vertices hold pixel positions, so no world transform applies to them.
    bool toWorld = format_ != FormatXyzrhwDiffuseTex1;
    const Matrix& world = transforms_[TransformWorld];
    const auto* src = static_cast<const uint8_t*>(call.vertices);
    // Appends one source vertex and then moves its position into world space in place. Both 3D
    // formats start with x, y, z, so the position is the first three floats of the copy. The place
    // is kept as an index because the insert may move the vector's memory.
    auto put = [&](uint32_t index) {
        size_t at = batch_.size();
        batch_.insert(batch_.end(), src + size_t{index} * stride, src + size_t{index + 1} * stride);
        if (toWorld) {
            Float3 p;
            // Copied out and back with memcpy, because bytes in the batch are not Float3 objects.
            std::memcpy(&p, &batch_[at], sizeof p);
            p = TransformCoord(p, world);
            std::memcpy(&batch_[at], &p, sizeof p);
        }
    };
    // With vertices 0 to 3 a fan gives 0,1,2 and 0,2,3, while a strip gives 0,1,2 and 2,1,3.
    for (uint32_t t = 0; t < triangles; ++t) {
        if (call.type == PrimitiveTriangleList) {
            put(t * 3);
            put(t * 3 + 1);
            put(t * 3 + 2);
        } else if (call.type == PrimitiveTriangleFan) {
            put(0);
            put(t + 1);
            put(t + 2);
        } else {
            // Every second strip triangle is reversed to keep its winding.
            put(t % 2 ? t + 1 : t);
            put(t % 2 ? t : t + 1);
            put(t + 2);
        }
    }
    batchVertices_ += triangles * 3;
}

// Sends the held triangles as one draw and empties the batch; with an empty batch it costs one
// comparison. It must run while format_ and the states are still those the triangles were gathered
// under. ApplyStates comes first, because it selects the program that SetWorldView writes to.
void GlGfxDevice::Flush() {
    if (batchVertices_ == 0) return;
    ApplyStates();
    SetWorldView(format_ != FormatXyzrhwDiffuseTex1);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    // Giving the buffer new storage each time lets the driver keep the old contents for draws
    // still in progress instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size()), batch_.data(),
                 GL_STREAM_DRAW);
    BindLayout(streamVbo_, 0, batchStride_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batchVertices_));
    batch_.clear();
    batchVertices_ = 0;
}

// Draws that cannot be batched keep their vertices in model space, so here the GPU applies the
// world transform along with the view.
void GlGfxDevice::DeviceDraw(const DrawCall& call) {
    if (Batchable(call)) {
        AddToBatch(call);
        return;
    }
    // Triangles held back were drawn earlier and must reach the picture first, or blending and
    // equal depths would come out in the wrong order.
    Flush();
    ApplyStates();
    SetWorldView(false);
    GLenum mode = GlPrimitive(call.type);
    if (call.vertices) {
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr{call.vertexCount} * call.stride, call.vertices,
                     GL_STREAM_DRAW);
        BindLayout(streamVbo_, 0, call.stride);
        if (call.indexCount == 0) {
            glDrawArrays(mode, 0, call.vertexCount);
        } else {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr{call.indexCount} * 2, call.indices,
                         GL_STREAM_DRAW);
            // The null is an offset of 0 into the element buffer just filled, not a missing
            // pointer.
            glDrawElements(mode, call.indexCount, GL_UNSIGNED_SHORT, nullptr);
        }
        return;
    }
    // The start vertex is applied by moving the layout, which serves indexed and plain draws
    // alike: with firstVertex 10 and a stride of 24 the attributes start at byte 240, and index 0
    // reads vertex 10. A vertex buffer must be bound, as it is used unchecked.
    BindLayout(vertexBuffer_->glName, uintptr_t{call.firstVertex} * call.stride, call.stride);
    if (call.indexCount == 0) {
        glDrawArrays(mode, 0, call.vertexCount);
    } else {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_->glName);
        // The last argument is a byte offset: indices are 2 bytes each, so firstIndex 6 starts at
        // byte 12.
        glDrawElements(mode, call.indexCount, GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(uintptr_t{call.firstIndex} * 2));
    }
}

// Builds one mask from the flags so that colour and depth are cleared in a single call; with
// neither flag the mask is 0 and nothing is cleared.
void GlGfxDevice::DeviceClear(uint32_t flags, uint32_t argb, float depth) {
    GLbitfield mask = 0;
    if (flags & ClearTarget) {
        glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f,
                     (argb & 0xFF) / 255.0f, ((argb >> 24) & 0xFF) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & ClearDepth) {
        // A clear writes depth whatever the depth-write state says.
        glDepthMask(GL_TRUE);
        glClearDepth(depth);
        mask |= GL_DEPTH_BUFFER_BIT;
        // The depth mask may now differ from StateDepthWrite; the flag makes the next draw set it
        // again.
        statesChanged_ = true;
    }
    glClear(mask);
}

// Copies the offscreen picture into the window's back buffer and swaps. The destination's y runs
// from h - r.y down to h - r.y - r.h: with a 480-high window and r.y 0 that is 480 to 0, which
// puts row 0 at the top. Copies at the original size use nearest filtering to stay exact; scaled
// ones are smoothed.
void GlGfxDevice::DevicePresent() {
    int w = 0, h = 0;
    WindowRealSize(window_, &w, &h);
    ScreenRect r = params_.fullScreen ? LetterboxRect(w, h)
                                      : ScreenRect{0, 0, GfxScreenWidth, GfxScreenHeight};
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // Blackens the whole window first, which gives the bars around a letterboxed picture. The
    // changed clear colour does not leak, as DeviceClear sets its own.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Row 0 of the picture is its top: flip onto GL's bottom-up window.
    glBlitFramebuffer(0, 0, GfxScreenWidth, GfxScreenHeight, r.x, h - r.y, r.x + r.w, h - r.y - r.h,
                      GL_COLOR_BUFFER_BIT,
                      r.w == GfxScreenWidth && r.h == GfxScreenHeight ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(window_);
    // Makes the offscreen picture the target for drawing and reading again; without it the next
    // frame would go to the window.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

// Creates the GL texture on the first call and uploads every level from the CPU copy each time, so
// changed texels and rebuilt smaller levels arrive together.
void GlGfxDevice::DeviceTextureChanged(GfxTexture& texture) {
    if (!texture.glName) glGenTextures(1, &texture.glName);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    int levels = texture.LevelCount();
    for (int level = 0; level < levels; ++level) {
        // Narrow textures reach 0 before the last level and are held at 1: an 8 x 2 texture has a
        // level 2 of 2 x 1.
        int w = texture.width >> level, h = texture.height >> level;
        // This format and type pair takes each texel as one 32-bit ARGB value, so the CPU copy is
        // uploaded without conversion.
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w > 0 ? w : 1, h > 0 ? h : 1, 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, texture.levels[level].data());
    }
    // Without this a texture of fewer levels than the full chain is
    // incomplete under a mip filter and samples as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // The last level's index, not a count: a texture with a single level gets 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    // The upload left this texture bound to unit 0, perhaps in place of the one being drawn with,
    // so the next draw has to bind again.
    statesChanged_ = true;
}

// Zeroing the name lets a second release pass without effect, and the flag makes the next draw
// choose its variant and binding afresh.
void GlGfxDevice::DeviceTextureReleased(GfxTexture& texture) {
    if (texture.glName) glDeleteTextures(1, &texture.glName);
    texture.glName = 0;
    statesChanged_ = true;
}

// Makes the GL buffer on first use and then replaces its whole contents. The array binding left
// behind does no harm, since BindLayout binds the buffer it needs before each draw.
void GlGfxDevice::DeviceVertexBufferChanged(GfxVertexBuffer& buffer) {
    if (!buffer.glName) glGenBuffers(1, &buffer.glName);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.glName);
    glBufferData(GL_ARRAY_BUFFER, buffer.bytes.size(), buffer.bytes.data(), GL_STATIC_DRAW);
}

void GlGfxDevice::DeviceIndexBufferChanged(GfxIndexBuffer& buffer) {
    if (!buffer.glName) glGenBuffers(1, &buffer.glName);
    // The element binding belongs to the vertex array; it is bound again
    // before every indexed draw.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer.glName);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, buffer.indices.size() * 2, buffer.indices.data(),
                 GL_STATIC_DRAW);
}

// A buffer that was never uploaded has the name 0 and nothing to delete.
void GlGfxDevice::DeviceVertexBufferReleased(GfxVertexBuffer& buffer) {
    if (buffer.glName) glDeleteBuffers(1, &buffer.glName);
    buffer.glName = 0;
}

void GlGfxDevice::DeviceIndexBufferReleased(GfxIndexBuffer& buffer) {
    if (buffer.glName) glDeleteBuffers(1, &buffer.glName);
    buffer.glName = 0;
}

// Needs room for 640 * 480 values in argb. Rows come out top first without a flip because the
// picture is drawn that way, and the format pair gives ARGB values as in the texture upload.
bool GlGfxDevice::DeviceReadPixels(uint32_t* argb) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glReadPixels(0, 0, GfxScreenWidth, GfxScreenHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
    return true;
}

}  // namespace

// Starts SDL's video part if it is not running yet and leaves it running on success. The thread
// limit is set before the start, and only when this call does the starting.
bool GraphicsSystemAvailable() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    LimitSoftwareRendererThreads();
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// The choice goes unnamed because it makes no difference here. On success the caller owns the
// device and frees it with DestroyDevice.
GfxDevice* CreateGlDevice(void* window, const GfxPresentParams& params, GfxDeviceChoice,
                          const char** error) {
    if (!window) {
        if (error) *error = SetError("no window", "");
        return nullptr;
    }
    auto* device = new GlGfxDevice(static_cast<SDL_Window*>(window), params);
    if (!device->Open(error)) {
        // The destructor cleans up however far Open got. The error text survives the deletion,
        // since it lives in errorText and not in the device.
        delete device;
        return nullptr;
    }
    return device;
}

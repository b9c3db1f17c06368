// lobby_service: the lobby web service that public servers register with and
// that the network dialog lists them from. It answers the game's three plain
// HTTP/1.0 requests on the lobby path and closes each connection after its
// reply:
//   GET <path> HTTP/1.0                    the list: message, wait, servers
//   GET <path>?<entry>&<port> HTTP/1.0     register the caller's address
//   GET <path>?del HTTP/1.0                unregister the caller's address
// A registration that is not renewed within the time-out drops out of the
// list. Every request is logged to standard output, one line each.
//
//   lobby_service [--port N] [--wait S] [--message TEXT] [--timeout S] [--silent]
//
// --silent accepts connections and never answers (a lobby that hangs).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "online/lobby_client.h"
#include "platform/clock.h"
#include "platform/socket.h"

namespace {

constexpr int RequestMax = 4096;
constexpr int RequestTimeoutMs = 2000;
constexpr size_t RegisteredMax = 100;

struct Options {
    uint16_t port = 80;
    int wait = 30;
    std::string message = "Welcome";
    int timeoutSeconds = 600;
    bool silent = false;
};

struct Registered {
    std::string address;
    std::string port;
    std::string text;
    uint32_t renewedMs = 0;
};

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--silent") {
            o.silent = true;
        } else if (a == "--port" && (v = next())) {
            o.port = static_cast<uint16_t>(std::atoi(v));
        } else if (a == "--wait" && (v = next())) {
            o.wait = std::atoi(v);
        } else if (a == "--message" && (v = next())) {
            o.message = v;
        } else if (a == "--timeout" && (v = next())) {
            o.timeoutSeconds = std::atoi(v);
        } else {
            std::fprintf(stderr,
                         "usage: lobby_service [--port N] [--wait S] [--message TEXT] "
                         "[--timeout S] [--silent]\n");
            return false;
        }
    }
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding; false for a broken escape.
bool Decode(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        if (i + 2 >= in.size()) return false;
        int hi = HexValue(in[i + 1]), lo = HexValue(in[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// Reads the request head (up to its empty line) within the time-out.
bool ReadRequest(SocketHandle s, std::string& head) {
    uint8_t buffer[512];
    const uint32_t start = TimeMs();
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (head.size() > RequestMax || TimeMs() - start > RequestTimeoutMs) return false;
        int ready = SocketWaitReadableUs(s, 50000);
        if (ready < 0) return false;
        if (ready == 0) continue;
        int n = SocketReceive(s, buffer, sizeof buffer);
        if (n < 0) return false;
        head.append(reinterpret_cast<char*>(buffer), static_cast<size_t>(n));
    }
    return true;
}

void SendAll(SocketHandle s, const std::string& text) {
    size_t sent = 0;
    const uint32_t start = TimeMs();
    while (sent < text.size() && TimeMs() - start < RequestTimeoutMs) {
        int n = SocketSend(s, reinterpret_cast<const uint8_t*>(text.data()) + sent,
                           static_cast<int>(text.size() - sent));
        if (n < 0) return;
        if (n == 0) SleepMs(1);
        sent += static_cast<size_t>(n);
    }
}

// `ip` is in network byte order: its first byte in memory is the first part.
std::string DottedAddress(uint32_t ip) {
    const auto* b = reinterpret_cast<const uint8_t*>(&ip);
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return text;
}

std::string Reply(const char* status, const std::string& body) {
    return std::string("HTTP/1.0 ") + status + "\r\nContent-Type: text/plain\r\n\r\n" + body;
}

bool IsPort(const std::string& p) {
    if (p.empty() || p.size() > 5) return false;
    for (char c : p)
        if (c < '0' || c > '9') return false;
    const int v = std::atoi(p.c_str());
    return v >= 1 && v <= 65535;
}

// A list text must stay one field of one line.
bool IsListText(const std::string& t) {
    if (t.empty() || t.size() >= LobbyTextSize) return false;
    for (unsigned char c : t)
        if (c < 0x20 || c == 0x7F || c == '&') return false;
    return true;
}

std::string Answer(const std::string& head, const std::string& peer, const Options& o,
                   std::vector<Registered>& servers) {
    // "GET <target> HTTP/1.x"
    const size_t lineEnd = head.find("\r\n");
    const std::string line = head.substr(0, lineEnd);
    if (line.rfind("GET ", 0) != 0) return Reply("400 Bad Request", "bad request\n");
    const size_t targetEnd = line.find(' ', 4);
    if (targetEnd == std::string::npos) return Reply("400 Bad Request", "bad request\n");
    const std::string target = line.substr(4, targetEnd - 4);
    const size_t question = target.find('?');
    const std::string path = target.substr(0, question);
    if (path != LobbyPath) {
        std::printf("not found %s\n", path.c_str());
        return Reply("404 Not Found", "not found\n");
    }
    const uint32_t now = TimeMs();
    const uint32_t timeoutMs = static_cast<uint32_t>(o.timeoutSeconds) * 1000u;
    std::erase_if(servers, [&](const Registered& r) { return now - r.renewedMs > timeoutMs; });

    if (question == std::string::npos) {
        std::printf("list %zu\n", servers.size());
        std::string body = o.message + "\n" + std::to_string(o.wait) + "\n";
        size_t listed = 0;
        // The newest registrations first.
        for (auto r = servers.rbegin(); r != servers.rend() && listed < LobbyServerMax;
             ++r, ++listed)
            body += r->address + "&" + r->port + "&" + r->text + "\n";
        return Reply("200 OK", body);
    }
    const std::string query = target.substr(question + 1);
    if (query == "del") {
        std::erase_if(servers, [&](const Registered& r) { return r.address == peer; });
        std::printf("unregister %s\n", peer.c_str());
        return Reply("200 OK", "ok\n");
    }
    const size_t amp = query.rfind('&');
    std::string text;
    if (amp == std::string::npos || !Decode(query.substr(0, amp), text) ||
        !IsPort(query.substr(amp + 1)) || !IsListText(text)) {
        std::printf("refused %s\n", peer.c_str());
        return Reply("400 Bad Request", "bad request\n");
    }
    const std::string port = query.substr(amp + 1);
    std::erase_if(servers,
                  [&](const Registered& r) { return r.address == peer && r.port == port; });
    if (servers.size() >= RegisteredMax) servers.erase(servers.begin());
    servers.push_back({peer, port, text, now});
    std::printf("register %s %s %s\n", peer.c_str(), port.c_str(), text.c_str());
    return Reply("200 OK", "ok\n");
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return 2;
    SocketHandle listener = SocketCreateTcp();
    if (listener == InvalidSocket || !SocketBindListen(listener, options.port, 16)) {
        std::fprintf(stderr, "lobby_service: cannot listen on port %u\n", options.port);
        return 1;
    }
    std::printf("listening on port %u\n", SocketLocalPort(listener));
    std::fflush(stdout);
    std::vector<Registered> servers;
    std::vector<SocketHandle> held;  // --silent: connections never answered
    for (;;) {
        SocketAddress peer;
        bool transient = false;
        SocketHandle s = SocketAccept(listener, &peer, &transient);
        if (s == InvalidSocket) {
            if (transient) continue;
            std::fprintf(stderr, "lobby_service: accept failed\n");
            return 1;
        }
        if (options.silent) {
            std::printf("held\n");
            std::fflush(stdout);
            held.push_back(s);
            continue;
        }
        const std::string address = DottedAddress(peer.ip);
        std::string head;
        if (ReadRequest(s, head)) SendAll(s, Answer(head, address, options, servers));
        std::fflush(stdout);
        SocketShutdown(s);
        SocketClose(s);
    }
}

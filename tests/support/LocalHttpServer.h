// A tiny HTTP server on a free loopback port, run by a test on a thread of its own: each
// path answers with a fixed status, headers and body, or never answers at all.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LocalHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string location;  // a redirect's target, sent as Location
        bool silent = false;   // reads the request and never answers
    };

    LocalHttpServer();
    // Stops serving and waits for every connection to end.
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // A path not set answers 404.
    void Set(const std::string& path, const Reply& reply);
    int Port() const { return m_port; }
    // "http://127.0.0.1:<port><path>".
    std::string Url(const std::string& path) const;
    // The request lines served so far ("GET /x HTTP/1.1"), in order.
    std::vector<std::string> Requests() const;

private:
    void Serve();
    void Answer(int client);

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::map<std::string, Reply> m_replies;
    std::vector<std::string> m_requests;
    std::vector<std::thread> m_connections;
    std::thread m_thread;
};

// A loopback port that nothing listens on (bound, then closed again).
int UnusedLoopbackPort();

}  // namespace testsupport

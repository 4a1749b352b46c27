// The loopback HTTP server of the tests: one thread accepts, one thread per connection
// answers; all of them look at the stop flag often, so the destructor never waits long.
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace testsupport {

namespace {

int BindLoopback(int* port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    const int yes = 1;
    // Lets the address be bound again while an earlier connection on it still lingers in
    // TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return fd;
}

// Waits up to 50 ms for `fd` to be readable.
bool Readable(int fd)
{
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, 50) > 0;
}

// Reason phrases for the codes the tests use; any other code gets the word "Status", which keeps
// the status line well formed.
const char* StatusText(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    default: return "Status";
    }
}

}  // namespace

// The accept thread starts only when bind and listen both succeed; otherwise none runs, and the
// destructor's joinable check covers that.
LocalHttpServer::LocalHttpServer()
{
    m_listener = BindLoopback(&m_port);
    if (m_listener >= 0 && listen(m_listener, 16) == 0)
        m_thread = std::thread([this] { Serve(); });
}

// The accept thread is joined first because it is the only one that appends to m_connections; once
// it has ended the vector no longer changes and each connection thread can be joined. Every loop
// waits at most 50 ms in Readable before it looks at m_stop again, so the joins end soon.
LocalHttpServer::~LocalHttpServer()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    for (std::thread& connection : m_connections)
        connection.join();
    if (m_listener >= 0)
        close(m_listener);
}

void LocalHttpServer::Set(const std::string& path, const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replies[path] = reply;
}

std::string LocalHttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> LocalHttpServer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

// accept is called only after poll reports the listener readable, so the loop never blocks longer
// than 50 ms and sees m_stop soon after it is set.
void LocalHttpServer::Serve()
{
    while (!m_stop) {
        if (!Readable(m_listener))
            continue;
        const int client = accept(m_listener, nullptr, nullptr);
        if (client < 0)
            continue;
        // Only this thread adds connections; the destructor joins them after it.
        m_connections.emplace_back([this, client] {
            Answer(client);
            close(client);
        });
    }
}

// Reads only up to the blank line that ends the headers, and any body is ignored. When the peer
// closes or recv fails first, the request is neither recorded nor answered.
void LocalHttpServer::Answer(int client)
{
    std::string request;
    while (!m_stop && request.find("\r\n\r\n") == std::string::npos) {
        if (!Readable(client))
            continue;
        char buffer[4096];
        const ssize_t got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        request.append(buffer, static_cast<size_t>(got));
    }
    // The path is the text between the first two spaces: "GET /x HTTP/1.1" gives "/x". A query
    // stays part of the path, so "/x?a=1" needs a Set of its own.
    const std::string line = request.substr(0, request.find("\r\n"));
    const size_t pathStart = line.find(' ') + 1;
    const std::string path = line.substr(pathStart, line.find(' ', pathStart) - pathStart);
    Reply reply;
    reply.status = 404;
    reply.body = "<html><body>not here</body></html>";
    {
        // The line is recorded before the lookup, under the mutex that Set and Requests also take,
        // so Requests lists 404 and silent requests too.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(line);
        const auto found = m_replies.find(path);
        if (found != m_replies.end())
            reply = found->second;
    }
    // The connection stays open without a byte written until the destructor sets m_stop, so the
    // client meets a server that never answers.
    if (reply.silent) {
        while (!m_stop)
            Readable(client);
        return;
    }
    std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " " + StatusText(reply.status) + "\r\n";
    if (!reply.location.empty())
        answer += "Location: " + reply.location + "\r\n";
    answer += "Content-Type: text/xml\r\nContent-Length: " + std::to_string(reply.body.size()) +
              "\r\nConnection: close\r\n\r\n" + reply.body;
    for (size_t sent = 0; sent < answer.size() && !m_stop;) {
        // MSG_NOSIGNAL turns a write to a client that already closed into an error return instead
        // of a SIGPIPE that would end the test program.
        const ssize_t put = send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (put <= 0)
            return;
        sent += static_cast<size_t>(put);
    }
}

// Answers 0 when the bind fails; once the socket is closed the port is free, but nothing keeps
// another socket from taking it.
int UnusedLoopbackPort()
{
    int port = 0;
    const int fd = BindLoopback(&port);
    if (fd >= 0)
        close(fd);
    return port;
}

}  // namespace testsupport

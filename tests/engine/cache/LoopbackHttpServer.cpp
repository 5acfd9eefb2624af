// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kel::test {

namespace {

constexpr std::size_t kMaxRequestBytes = 16 * 1024;

void sendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(std::map<std::string, Response> routes,
                                       std::size_t maxRequests, std::chrono::seconds idleLimit)
    : m_routes(std::move(routes)), m_maxRequests(maxRequests), m_idleLimit(idleLimit) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return;
    }
    m_listenFd = fd;
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listenFd >= 0)
        ::close(m_listenFd);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> LoopbackHttpServer::requestedPaths() const {
    std::lock_guard lock(m_mutex);
    return m_requested;
}

void LoopbackHttpServer::serve() {
    auto lastActivity = std::chrono::steady_clock::now();
    std::size_t served = 0;
    while (!m_stop && served < m_maxRequests &&
           std::chrono::steady_clock::now() - lastActivity < m_idleLimit) {
        pollfd p{m_listenFd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        answer(fd);
        ::close(fd);
        ++served;
        lastActivity = std::chrono::steady_clock::now();
    }
}

void LoopbackHttpServer::answer(int fd) {
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string request;
    char buf[2048];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestBytes) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return;
        request.append(buf, static_cast<std::size_t>(n));
    }
    // "GET /path HTTP/1.1"
    const std::size_t first = request.find(' ');
    const std::size_t second = request.find(' ', first + 1);
    if (first == std::string::npos || second == std::string::npos)
        return;
    const std::string path = request.substr(first + 1, second - first - 1);
    {
        std::lock_guard lock(m_mutex);
        m_requested.push_back(path);
    }

    Response notFound{"404 Not Found", {{"Cache-Control", "no-store"}}, "not found"};
    const auto route = m_routes.find(path);
    const Response& r = route == m_routes.end() ? notFound : route->second;
    std::string head = "HTTP/1.1 " + r.status + "\r\n";
    for (const auto& [name, value] : r.headers)
        head += name + ": " + value + "\r\n";
    head += "Content-Length: " + std::to_string(r.body.size()) + "\r\nConnection: close\r\n\r\n";
    sendAll(fd, head);
    if (request.compare(0, 5, "HEAD ") != 0)
        sendAll(fd, r.body);
}

} // namespace kel::test

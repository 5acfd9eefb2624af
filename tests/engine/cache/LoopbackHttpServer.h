// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kel::test {

// A small HTTP/1.1 server on 127.0.0.1 for tests: answers GET requests from
// a fixed table, one connection at a time, and stops by itself after
// maxRequests requests or when idle for idleLimit.
class LoopbackHttpServer {
public:
    struct Response {
        std::string status = "200 OK";
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
    };

    explicit LoopbackHttpServer(std::map<std::string, Response> routes,
                                std::size_t maxRequests = 64,
                                std::chrono::seconds idleLimit = std::chrono::seconds(120));
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool listening() const { return m_listenFd >= 0; }
    std::uint16_t port() const { return m_port; }
    std::string url(const std::string& path) const;
    std::vector<std::string> requestedPaths() const;

private:
    void serve();
    void answer(int fd);

    std::map<std::string, Response> m_routes;
    std::size_t m_maxRequests;
    std::chrono::seconds m_idleLimit;
    int m_listenFd = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requested;
    std::thread m_thread;
};

} // namespace kel::test

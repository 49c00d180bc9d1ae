#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace engine::net::testing {

/// Answers exactly one connection on 127.0.0.1 with a fixed reply and keeps the request's raw bytes:
/// the header order is visible only there (cpp-httplib sorts headers by name).
class RawHttpServer {
public:
    explicit RawHttpServer(std::string reply) : reply_(std::move(reply)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(listener_, 1);
        socklen_t length = sizeof(address);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { ServeOne(); });
    }

    ~RawHttpServer() {
        ::shutdown(listener_, SHUT_RDWR);
        if (thread_.joinable())
            thread_.join();
        ::close(listener_);
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/raw"; }
    /// The request as received; waits for the one connection to be served.
    const std::string& request() {
        if (thread_.joinable())
            thread_.join();
        return request_;
    }

private:
    void ServeOne() {
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0)
            return;
        char buffer[4096];
        while (request_.find("\r\n\r\n") == std::string::npos) {
            const ssize_t got = ::recv(connection, buffer, sizeof(buffer), 0);
            if (got <= 0)
                break;
            request_.append(buffer, static_cast<std::size_t>(got));
        }
        ::send(connection, reply_.data(), reply_.size(), MSG_NOSIGNAL);
        ::shutdown(connection, SHUT_RDWR);
        ::close(connection);
    }

    std::string reply_;
    std::string request_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace engine::net::testing

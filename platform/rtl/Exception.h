#pragma once

#include <exception>
#include <string>

// The root of every error the program reports to the user: an error that carries the text the
// user is shown, and the name of its class for the start-up failure box.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}

    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }
    virtual const char* ClassName() const noexcept { return "Exception"; }

private:
    std::string message_;
};

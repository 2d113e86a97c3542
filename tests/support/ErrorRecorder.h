#pragma once

#include "Application.h"

#include <string>
#include <vector>

// Collects the messages that would be shown in the error box, instead of showing it.
class ErrorRecorder
{
public:
    ErrorRecorder()
    {
        Application->OnException = [this](TObject*, const Exception& error) {
            messages.push_back(error.Message());
        };
    }
    ~ErrorRecorder() { Application->OnException = nullptr; }
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;

    std::vector<std::string> messages;
};

// The message of a failed conversion of text.
inline std::string NotAnInteger(const std::string& text)
{
    std::string message = "'";
    message += text;
    message += "' is not a valid integer value";
    return message;
}

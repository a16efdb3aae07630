// Brellum's errors: one small hierarchy, each error carrying the exact text that the
// user sees. Nothing in the core catches them; the window shows them in its error
// box and the command line prints them.
#pragma once

#include <stdexcept>
#include <string>

namespace brellum::errors {

// Base of every error that Brellum raises on purpose.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Opening, reading, writing or closing a file failed. The code picks the message:
// 2 "File not found", 3 "Invalid filename", 4 "Too many open files",
// 5 "File access denied", 100 "Read beyond end of file", 101 "Disk full",
// 106 "Invalid numeric input", any other "I/O error <code>".
class InOutError : public Error {
 public:
  explicit InOutError(int code);
  // The same error where it arose: "<place>: <message>".
  InOutError(int code, const std::string& place);
  int Code() const noexcept { return code_; }

  static constexpr int kFileNotFound = 2;
  static constexpr int kInvalidFilename = 3;
  static constexpr int kTooManyOpenFiles = 4;
  static constexpr int kAccessDenied = 5;
  static constexpr int kReadBeyondEnd = 100;
  static constexpr int kDiskFull = 101;
  static constexpr int kInvalidNumericInput = 106;

 private:
  int code_;
};

// The message that belongs to an input/output error code.
std::string InOutMessage(int code);

// The input/output error for a failed system call, from its errno value: the causes
// that have a message of their own get its code, any other keeps the errno number.
InOutError InOutErrorFromErrno(int errnoValue);

// A text that is not a floating-point number: "'<text>' is not a valid floating point value".
class ConversionError : public Error {
 public:
  explicit ConversionError(const std::string& text);
  // The same error where it arose: "<place>: '<text>' is not ...".
  ConversionError(const std::string& text, const std::string& place);
};

// A number that reads but lies outside the values it may take.
class RangeError : public Error {
 public:
  using Error::Error;
};

// A floating-point fault found by our own checks (never by a trap or signal).
class FloatError : public Error {
 public:
  enum class Kind { InvalidOperation, DivisionByZero, Overflow };
  explicit FloatError(Kind kind);
  Kind GetKind() const noexcept { return kind_; }

 private:
  Kind kind_;
};

}  // namespace brellum::errors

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

// Opening, reading, writing or closing a file failed. The causes that have a code of
// their own keep it and its message: 2 "File not found", 3 "Invalid filename", 4 "Too
// many open files", 5 "File access denied", 100 "Read beyond end of file", 101 "Disk
// full", 106 "Invalid numeric input", any other code "I/O error <code>". A system error
// that none of them names keeps the system's own number and message instead, so that
// its number never passes for one of those codes (errno 5 is not "File access denied").
class InOutError : public Error {
 public:
  explicit InOutError(int code);
  // A system error without a code of its own: Code() is kSystemCause.
  static InOutError OfSystem(int systemNumber, const std::string& systemMessage);

  // The same error where it arose: "<place>: <message>".
  InOutError At(const std::string& place) const;
  // The same error with what the user can do about it: "<message>; <advice>".
  InOutError Advising(const std::string& advice) const;

  int Code() const noexcept { return code_; }
  // The system's number (errno, or the Windows error code) of a system cause; 0 otherwise.
  int SystemNumber() const noexcept { return systemNumber_; }

  static constexpr int kSystemCause = -1;
  static constexpr int kFileNotFound = 2;
  static constexpr int kInvalidFilename = 3;
  static constexpr int kTooManyOpenFiles = 4;
  static constexpr int kAccessDenied = 5;
  static constexpr int kReadBeyondEnd = 100;
  static constexpr int kDiskFull = 101;
  static constexpr int kInvalidNumericInput = 106;

 private:
  InOutError(int code, int systemNumber, const std::string& message);

  int code_;
  int systemNumber_ = 0;
};

// The message that belongs to an input/output error code.
std::string InOutMessage(int code);

// The input/output error for a failed system call, from its errno value: the causes
// that have a code of their own get it, any other is a system cause with the system's
// message.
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

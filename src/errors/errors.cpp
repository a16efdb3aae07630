/*
 * Turns error codes and errno values into exceptions with their final text. The text is fixed in
 * the std::runtime_error base when an error is built, so At and Advising return new errors that
 * carry over the code and the system number. A failed system call enters through
 * InOutErrorFromErrno, which gives either a coded error or one from OfSystem.
 */
#include "errors/errors.h"

#include <cerrno>
#include <system_error>

namespace brellum::errors {

std::string InOutMessage(int code) {
  switch (code) {
    case InOutError::kFileNotFound: return "File not found";
    case InOutError::kInvalidFilename: return "Invalid filename";
    case InOutError::kTooManyOpenFiles: return "Too many open files";
    case InOutError::kAccessDenied: return "File access denied";
    case InOutError::kReadBeyondEnd: return "Read beyond end of file";
    case InOutError::kDiskFull: return "Disk full";
    case InOutError::kInvalidNumericInput: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(code);
  }
}

InOutError::InOutError(int code) : Error(InOutMessage(code)), code_(code) {}

// Takes the text ready made, so a system cause never goes through InOutMessage, which would give
// "I/O error -1".
InOutError::InOutError(int code, int systemNumber, const std::string& message)
    : Error(message), code_(code), systemNumber_(systemNumber) {}

InOutError InOutError::OfSystem(int systemNumber, const std::string& systemMessage) {
  return InOutError(kSystemCause, systemNumber, systemMessage);
}

// Calls can be chained: code 2 with At("a.plt") and then Advising("check the name") reads "a.plt:
// File not found; check the name".
InOutError InOutError::At(const std::string& place) const {
  return InOutError(code_, systemNumber_, place + ": " + what());
}

InOutError InOutError::Advising(const std::string& advice) const {
  return InOutError(code_, systemNumber_, std::string(what()) + "; " + advice);
}

// A coded result does not keep its errno: EISDIR becomes code 5 with SystemNumber() 0.
InOutError InOutErrorFromErrno(int errnoValue) {
  switch (errnoValue) {
    case ENOENT: return InOutError(InOutError::kFileNotFound);
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return InOutError(InOutError::kInvalidFilename);
    case EMFILE:
    case ENFILE: return InOutError(InOutError::kTooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EBUSY:
    case ETXTBSY: return InOutError(InOutError::kAccessDenied);
    case ENOSPC:
#ifdef EDQUOT  // not in the Windows C library
    case EDQUOT:
#endif
    case EFBIG: return InOutError(InOutError::kDiskFull);
    // The generic category reads the number as an errno; the system category would take it for a
    // Windows error code on Windows.
    default: return InOutError::OfSystem(errnoValue, std::generic_category().message(errnoValue));
  }
}

ConversionError::ConversionError(const std::string& text)
    : Error("'" + text + "' is not a valid floating point value") {}

ConversionError::ConversionError(const std::string& text, const std::string& place)
    : Error(place + ": '" + text + "' is not a valid floating point value") {}

namespace {
const char* FloatMessage(FloatError::Kind kind) {
  switch (kind) {
    case FloatError::Kind::InvalidOperation: return "Invalid floating point operation";
    case FloatError::Kind::DivisionByZero: return "Floating point division by zero";
    case FloatError::Kind::Overflow: return "Floating point overflow";
  }
  // Reached only by a value outside the enumerators.
  return "Invalid floating point operation";
}
}  // namespace

FloatError::FloatError(Kind kind) : Error(FloatMessage(kind)), kind_(kind) {}

}  // namespace brellum::errors

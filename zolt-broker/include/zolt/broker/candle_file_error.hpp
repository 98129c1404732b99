#pragma once
// The error of importing and exporting candle files.
#include <string>

namespace zolt::broker {

enum class CandleFileErrorKind {
  Io,       // "i/o error: {detail}"
  Csv,      // "CSV error: {detail}"
  Parquet,  // "Parquet error: {detail}"
  Message,  // the detail alone
};

struct CandleFileError {
  CandleFileErrorKind kind = CandleFileErrorKind::Message;
  std::string detail;

  std::string text() const;

  friend bool operator==(const CandleFileError&, const CandleFileError&) = default;
};

}  // namespace zolt::broker

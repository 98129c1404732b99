#include <zolt/broker/candle_file_error.hpp>

namespace zolt::broker {

std::string CandleFileError::text() const {
  switch (kind) {
    case CandleFileErrorKind::Io:
      return "i/o error: " + detail;
    case CandleFileErrorKind::Csv:
      return "CSV error: " + detail;
    case CandleFileErrorKind::Parquet:
      return "Parquet error: " + detail;
    case CandleFileErrorKind::Message:
      break;
  }
  return detail;
}

}  // namespace zolt::broker

#pragma once
// A document that is not valid JSON or whose values do not fit the fields, apart from the JSON mapping
// itself so that a header can name the error without pulling the JSON library in.
#include <stdexcept>

namespace thornvale {

class JsonError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace thornvale

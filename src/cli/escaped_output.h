#pragma once
// What the subcommands print reaches a terminal: control characters other
// than line feed and tab, which a file name may hold and which could move the
// cursor, clear the screen or retitle the window, are passed on as "\x1b".

#include <cstdio>
#include <streambuf>

namespace cli {

class ControlEscapingBuffer : public std::streambuf {
 public:
  explicit ControlEscapingBuffer(std::streambuf* target) : target_(target) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7f) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      return target_->sputn(escaped, 4) == 4 ? c : traits_type::eof();
    }
    return traits_type::eq_int_type(target_->sputc(static_cast<char>(byte)), traits_type::eof()) ? traits_type::eof() : c;
  }
  int sync() override { return target_->pubsync(); }

 private:
  std::streambuf* target_;
};

}  // namespace cli

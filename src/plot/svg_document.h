#pragma once
// A small writer of self-contained SVG: elements with attributes, text that
// is always well-formed XML, one style sheet, numbers in a compact form.

#include <initializer_list>
#include <string>
#include <string_view>

namespace plot {

struct SvgAttribute {
  std::string_view name;
  std::string value;  // escaped by the writer
};

// A coordinate or length with at most one decimal, without trailing zeros.
std::string SvgNumber(double value);

// Text as XML character data: markup characters escaped, bytes that are not
// UTF-8 and control characters replaced by U+FFFD.
std::string XmlText(std::string_view utf8);

class SvgDocument {
 public:
  // style: the CSS the elements' classes refer to.
  SvgDocument(double width, double height, std::string_view style);

  void Element(std::string_view tag, std::initializer_list<SvgAttribute> attributes);
  void Open(std::string_view tag, std::initializer_list<SvgAttribute> attributes);
  void Close(std::string_view tag);
  void Text(double x, double y, std::string_view cssClass, std::string_view text);
  // A <title> for the element just opened (the document's, right after the
  // start): what a browser names its tab or shows on hover.
  void Title(std::string_view text);

  // The finished document; the writer is spent afterwards.
  std::string Finish();

 private:
  void Start(std::string_view tag, std::initializer_list<SvgAttribute> attributes);
  std::string out_;
};

}  // namespace plot

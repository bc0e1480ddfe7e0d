/*
 * Builds one SVG text in out_, in call order: the constructor writes the XML header, the root
 * element and the style sheet, later calls append, and Finish closes the root and hands the text
 * out. Nothing tracks nesting, so each Open needs a Close with the same tag, in reverse order,
 * before Finish. Attribute values and text pass through XmlText, while tag and attribute names are
 * written as given.
 */
#include "plot/svg_document.h"

#include <cmath>
#include <cstdio>

#include "tui/kit/cp437.h"

namespace plot {

std::string SvgNumber(double value) {
  // One decimal is kept: 2.26 becomes 22.6, then 23, then 2.3, while 2.04 ends as 2 and takes the
  // branch without a decimal point.
  const double rounded = std::round(value * 10) / 10;
  char text[32];
  if (rounded == std::floor(rounded)) {
    // Negative zero also equals 0, so -0.04, which rounds to -0, prints as "0" and not "-0".
    std::snprintf(text, sizeof text, "%.0f", rounded == 0 ? 0.0 : rounded);
  } else {
    std::snprintf(text, sizeof text, "%.1f", rounded);
  }
  return text;
}

std::string XmlText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    // The loop header has no increment: the decoder moves i past the bytes it consumed.
    const char32_t cp = kit::DecodeUtf8(utf8, i);
    switch (cp) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // XML 1.0 allows no control characters but tab and line breaks.
        const bool control = (cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') || (cp >= 0x7F && cp < 0xA0);
        kit::AppendUtf8(out, control || cp == 0xFFFE || cp == 0xFFFF ? U'\uFFFD' : cp);
    }
  }
  return out;
}

SvgDocument::SvgDocument(double width, double height, std::string_view style) {
  out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         SvgNumber(width) + "\" height=\"" + SvgNumber(height) + "\" viewBox=\"0 0 " + SvgNumber(width) + " " +
         SvgNumber(height) + "\">\n<style>" + XmlText(style) + "</style>\n";
}

void SvgDocument::Start(std::string_view tag, std::initializer_list<SvgAttribute> attributes) {
  out_ += '<';
  out_ += tag;
  for (const SvgAttribute& a : attributes) {
    out_ += ' ';
    out_ += a.name;
    out_ += "=\"" + XmlText(a.value) + '"';
  }
}

void SvgDocument::Element(std::string_view tag, std::initializer_list<SvgAttribute> attributes) {
  Start(tag, attributes);
  out_ += "/>\n";
}

void SvgDocument::Open(std::string_view tag, std::initializer_list<SvgAttribute> attributes) {
  Start(tag, attributes);
  out_ += ">\n";
}

void SvgDocument::Close(std::string_view tag) {
  out_ += "</";
  out_ += tag;
  out_ += ">\n";
}

void SvgDocument::Text(double x, double y, std::string_view cssClass, std::string_view text) {
  Start("text", {{"x", SvgNumber(x)}, {"y", SvgNumber(y)}, {"class", std::string(cssClass)}});
  out_ += '>' + XmlText(text) + "</text>\n";
}

void SvgDocument::Title(std::string_view text) { out_ += "<title>" + XmlText(text) + "</title>\n"; }

std::string SvgDocument::Finish() {
  out_ += "</svg>\n";
  return std::move(out_);
}

}  // namespace plot

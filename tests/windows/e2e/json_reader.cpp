#include "tests/windows/e2e/json_reader.h"

#include <charconv>
#include <cstdlib>

#include "common/utf.h"

namespace vantrel::e2e {
namespace {

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  std::optional<JsonNode> Document() {
    JsonNode node;
    if (!Value(node, 0)) return std::nullopt;
    Blanks();
    if (at_ != text_.size()) {
      Fail("text after the value");
      return std::nullopt;
    }
    return node;
  }

  std::string error;

 private:
  bool Fail(std::string_view why) {
    if (error.empty()) error = std::string(why) + " at offset " + std::to_string(at_);
    return false;
  }

  void Blanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }

  bool Take(char c) {
    Blanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  bool Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  bool Value(JsonNode& node, int depth) {
    if (depth > 64) return Fail("nesting too deep");
    Blanks();
    if (at_ >= text_.size()) return Fail("end of text where a value belongs");
    const char c = text_[at_];
    if (c == '{') return Object(node, depth);
    if (c == '[') return Array(node, depth);
    if (c == '"') {
      node.kind = JsonNode::Kind::String;
      return String(node.text);
    }
    if (Word("null")) return true;
    if (Word("true") || Word("false")) {
      node.kind = JsonNode::Kind::Bool;
      node.boolean = text_[at_ - 2] == 'u';  // tr"u"e, fal"s"e
      return true;
    }
    return Number(node);
  }

  bool Number(JsonNode& node) {
    const std::size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    const auto digits = [&] {
      const std::size_t from = at_;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
      return at_ - from;
    };
    const std::size_t whole = digits();
    if (whole == 0 || (whole > 1 && text_[at_ - whole] == '0')) return Fail("bad number");
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (digits() == 0) return Fail("bad fraction");
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (digits() == 0) return Fail("bad exponent");
    }
    node.kind = JsonNode::Kind::Number;
    node.number = std::strtod(std::string(text_.substr(start, at_ - start)).c_str(), nullptr);
    return true;
  }

  bool Hex4(unsigned& code) {
    if (at_ + 4 > text_.size()) return false;
    const auto [end, fault] = std::from_chars(text_.data() + at_, text_.data() + at_ + 4, code, 16);
    if (fault != std::errc{} || end != text_.data() + at_ + 4) return false;
    at_ += 4;
    return true;
  }

  bool String(std::string& out) {
    ++at_;  // the opening quote
    while (at_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[at_++]);
      if (c == '"') return true;
      if (c < 0x20) return Fail("control character in a string");
      if (c != '\\') {
        out.push_back(static_cast<char>(c));
        continue;
      }
      if (at_ >= text_.size()) break;
      const char escape = text_[at_++];
      switch (escape) {
        case '"':
        case '\\':
        case '/':
          out.push_back(escape);
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 't':
          out.push_back('\t');
          break;
        case 'u': {
          unsigned code = 0;
          if (!Hex4(code)) return Fail("bad \\u escape");
          if (code >= 0xDC00 && code <= 0xDFFF) return Fail("lone low surrogate escape");
          std::u16string units(1, static_cast<char16_t>(code));
          if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned low = 0;
            if (!Word("\\u") || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) {
              return Fail("lone high surrogate escape");
            }
            units.push_back(static_cast<char16_t>(low));
          }
          out += Utf16ToUtf8(units);
          break;
        }
        default:
          return Fail("bad escape");
      }
    }
    return Fail("unterminated string");
  }

  bool Array(JsonNode& node, int depth) {
    ++at_;
    node.kind = JsonNode::Kind::Array;
    if (Take(']')) return true;
    do {
      JsonNode element;
      if (!Value(element, depth + 1)) return false;
      node.elements.push_back(std::move(element));
    } while (Take(','));
    return Take(']') || !Fail("expected , or ]");
  }

  bool Object(JsonNode& node, int depth) {
    ++at_;
    node.kind = JsonNode::Kind::Object;
    if (Take('}')) return true;
    do {
      Blanks();
      if (at_ >= text_.size() || text_[at_] != '"') return Fail("expected a member name");
      std::string name;
      if (!String(name)) return false;
      if (!Take(':')) return Fail("expected :");
      JsonNode value;
      if (!Value(value, depth + 1)) return false;
      node.members.push_back({std::move(name), std::move(value)});
    } while (Take(','));
    return Take('}') || !Fail("expected , or }");
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

const JsonNode* JsonNode::Find(std::string_view name) const {
  for (const JsonMember& member : members) {
    if (member.name == name) return &member.value;
  }
  return nullptr;
}

std::optional<JsonNode> ParseJson(std::string_view text, std::string* error) {
  Parser parser(text);
  auto node = parser.Document();
  if (error != nullptr) *error = parser.error;
  return node;
}

}  // namespace vantrel::e2e

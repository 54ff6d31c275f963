// The debugging dump, in the layout of Go's ast.Fprint with absent nodes and
// empty lists left out.
#include <ostream>
#include <string>
#include <unordered_map>

#include "golang/ast/ast.h"
#include "golang/ast/fields.h"
#include "golang/token/text_standin.h"

namespace golang::ast {

namespace {

// Where the dump text goes: a stream, a string or a running digest.
class DumpSink {
 public:
  virtual ~DumpSink() = default;
  virtual void Write(std::string_view text) = 0;
};

class StreamSink : public DumpSink {
 public:
  explicit StreamSink(std::ostream& out) : out_(out) {}
  void Write(std::string_view text) override { out_.write(text.data(), static_cast<std::streamsize>(text.size())); }

 private:
  std::ostream& out_;
};

class StringSink : public DumpSink {
 public:
  void Write(std::string_view text) override { text_ += text; }
  std::string text_;
};

// 64-bit FNV-1a.
class DigestSink : public DumpSink {
 public:
  void Write(std::string_view text) override {
    uint64_t h = hash_;
    for (unsigned char c : text) {
      h ^= c;
      h *= 0x100000001b3ULL;
    }
    hash_ = h;
  }
  uint64_t hash_ = 0xcbf29ce484222325ULL;
};

class Dumper {
 public:
  Dumper(DumpSink& sink, const token::FileSet& fset) : sink_(sink), fset_(fset) { buffer_.reserve(kFlushAt + 256); }
  ~Dumper() { Flush(); }

  void Top(const Node* node) {
    StartLine();
    Value(const_cast<Node*>(node));
    EndLine();
  }

  // Field callbacks.
  void Pos(std::string_view name, token::Pos& p) {
    FieldStart(name);
    Put(fset_.PositionOf(p).String());
    EndLine();
  }
  template <class T>
  void Child(std::string_view name, T*& slot, bool) {
    if (IsNil(slot)) return;
    FieldStart(name);
    Value(slot);
    EndLine();
  }
  template <class T>
  void List(std::string_view name, std::vector<T*>& list, bool) {
    if (list.empty()) return;
    FieldStart(name);
    Put("[]");
    Put(internal::GoTypeName<T>());
    Put(" (len = ");
    Put(std::to_string(list.size()));
    Put(") {");
    EndLine();
    ++depth_;
    for (size_t i = 0; i < list.size(); ++i) {
      StartLine();
      Put(std::to_string(i));
      Put(": ");
      Value(list[i]);
      EndLine();
    }
    --depth_;
    StartLine();
    Put("}");
    EndLine();
  }
  void Text(std::string_view name, std::string& text) {
    FieldStart(name);
    Put(standin::Quote(text));
    EndLine();
  }
  void Tok(std::string_view name, token::Token& tok) {
    FieldStart(name);
    Put(token::String(tok));
    EndLine();
  }
  void Bool(std::string_view name, bool& flag) {
    FieldStart(name);
    Put(flag ? "true" : "false");
    EndLine();
  }
  void Dir(std::string_view name, int& dir) {
    FieldStart(name);
    Put(std::to_string(dir));
    EndLine();
  }
  void Absent(std::string_view, std::string_view) {}

 private:
  static constexpr size_t kFlushAt = 1 << 16;

  void Value(Node* node) {
    if (IsNil(node)) {
      Put("nil");
      return;
    }
    auto [it, first] = seen_.try_emplace(node, line_);
    if (!first) {
      Put("*(obj @ ");
      Put(std::to_string(it->second));
      Put(")");
      return;
    }
    Put(internal::PointerTypeName(node->kind));
    Put(" {");
    EndLine();
    ++depth_;
    internal::ForEachField(*node, *this);
    --depth_;
    StartLine();
    Put("}");
  }

  void FieldStart(std::string_view name) {
    StartLine();
    Put(name);
    Put(": ");
  }

  void StartLine() {
    char number[16];
    int n = 0;
    int v = line_;
    do {
      number[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v > 0);
    for (int i = n; i < 6; ++i) buffer_ += ' ';
    while (n > 0) buffer_ += number[--n];
    buffer_ += "  ";
    for (int i = 0; i < depth_; ++i) buffer_ += ".  ";
  }

  void EndLine() {
    buffer_ += '\n';
    ++line_;
    if (buffer_.size() >= kFlushAt) Flush();
  }

  void Put(std::string_view text) { buffer_ += text; }

  void Flush() {
    sink_.Write(buffer_);
    buffer_.clear();
  }

  DumpSink& sink_;
  const token::FileSet& fset_;
  std::unordered_map<const Node*, int> seen_;
  std::string buffer_;
  int line_ = 0;
  int depth_ = 0;
};

}  // namespace

void DebugDump(std::ostream& out, const token::FileSet& fset, const Node* node) {
  StreamSink sink(out);
  Dumper(sink, fset).Top(node);
}

std::string DebugDumpString(const token::FileSet& fset, const Node* node) {
  StringSink sink;
  Dumper(sink, fset).Top(node);
  return std::move(sink.text_);
}

uint64_t DebugDumpDigest(const token::FileSet& fset, const Node* node) {
  DigestSink sink;
  Dumper(sink, fset).Top(node);
  return sink.hash_;
}

}  // namespace golang::ast

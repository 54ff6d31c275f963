// The debugging dump, in the layout of Go's ast.Fprint with absent nodes and
// empty lists left out.
#include <ostream>
#include <string>
#include <unordered_map>

#include "golang/ast/ast.h"
#include "golang/ast/fields.h"
#include "golang/strconv/strconv.h"

namespace golang::ast {

namespace {

// Where the dump text goes: a stream, a string or a running digest.
class DumpSink {
 public:
  virtual ~DumpSink() = default;
  // Takes the next piece of the text. Dumper cuts it by size, so a sink must give the same result
  // wherever the cuts fall, and must accept an empty piece.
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
    // Bytes must be unsigned: where char is signed, one above 0x7f would be sign-extended and
    // change the upper bits of the hash.
    for (unsigned char c : text) {
      h ^= c;
      h *= 0x100000001b3ULL;
    }
    hash_ = h;
  }
  uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// Dumps with an explicit stack rather than recursion: a long chain such as
// a + b + ... + z is a deep tree.
class Dumper {
 public:
  // The size is checked at line ends only, so the buffer passes the limit by up to a line; the
  // extra room usually saves a reallocation.
  Dumper(DumpSink& sink, const token::FileSet& fset) : sink_(sink), fset_(fset) { buffer_.reserve(kFlushAt + 256); }
  // Sends what is left below the limit, so the sink is complete only once the Dumper is gone.
  ~Dumper() { Flush(); }

  void Top(const Node* node) {
    StartLine();
    // PickField takes a mutable node because other users write through it; the dump only reads.
    Value(const_cast<Node*>(node));
    Run();
  }

 private:
  static constexpr size_t kFlushAt = 1 << 16;

  struct Frame {
    Node* node;
    bool list;      // walking the entries of a list field
    int field = 0;  // the next field, or the list's field
    size_t element = 0;
    // Taken when the list is opened, and not read again while its entries are written.
    size_t length = 0;
  };

  // Writes a node value: "nil", a back reference, or the opening line of a
  // node whose fields the frame pushed here will write.
  void Value(Node* node) {
    // Shows only for the top node and for list entries, since Run skips a nil child before it gets
    // here.
    if (IsNil(node)) {
      Put("nil");
      EndLine();
      return;
    }
    // The current line is not ended yet, so the number stored is that of the line that opens the
    // node. Entries stay after the node is closed, so later references still find it.
    auto [it, first] = seen_.try_emplace(node, line_);
    if (!first) {
      Put("*(obj @ ");
      PutNumber(it->second);
      Put(")");
      EndLine();
      return;
    }
    Put(internal::PointerTypeName(node->kind));
    Put(" {");
    EndLine();
    ++depth_;
    // The push can move the stack, so a reference to a frame is dead after Value.
    stack_.push_back(Frame{node, false});
  }

  void Close() {
    stack_.pop_back();
    // The depth drops before the line starts, which puts the brace under the line that opened it.
    --depth_;
    StartLine();
    Put("}");
    EndLine();
  }

  void Run() {
    using internal::PickedField;
    while (!stack_.empty()) {
      Frame& f = stack_.back();
      if (f.list) {
        if (f.element >= f.length) {
          Close();
          continue;
        }
        PickedField p = internal::PickField(*f.node, f.field, f.element);
        const size_t i = f.element++;
        StartLine();
        PutNumber(static_cast<int>(i));
        Put(": ");
        Value(p.node);
        continue;
      }
      PickedField p = internal::PickField(*f.node, f.field, 0);
      // Moved on before the switch, because a child or list pushes a frame and f may not be used
      // after that. The list frame needs the old index.
      const int field = f.field++;
      switch (p.what) {
        case PickedField::kEnd:
          Close();
          break;
        case PickedField::kPos:
          FieldStart(p.name);
          Put(fset_.PositionOf(*p.pos).String());
          EndLine();
          break;
        case PickedField::kText:
          FieldStart(p.name);
          Put(strconv::Quote(*p.text));
          EndLine();
          break;
        case PickedField::kTok:
          FieldStart(p.name);
          Put(token::String(*p.tok));
          EndLine();
          break;
        case PickedField::kBool:
          FieldStart(p.name);
          Put(*p.flag ? "true" : "false");
          EndLine();
          break;
        case PickedField::kDir:
          FieldStart(p.name);
          PutNumber(*p.dir);
          EndLine();
          break;
        case PickedField::kAbsent:
          break;
        case PickedField::kChild:
          // Tested before the name is written, so a nil child takes no line and no line number.
          if (IsNil(p.node)) break;
          FieldStart(p.name);
          Value(p.node);
          break;
        case PickedField::kList: {
          if (p.list_size == 0) break;
          FieldStart(p.name);
          Put("[]");
          Put(p.type_name);
          Put(" (len = ");
          PutNumber(static_cast<int>(p.list_size));
          Put(") {");
          EndLine();
          ++depth_;
          Node* node = f.node;
          // The new frame picks the same field of the same node again, once for each element. The
          // node's own frame already points past it and goes on when the list closes.
          stack_.push_back(Frame{node, true, field, 0, p.list_size});
          break;
        }
      }
    }
  }

  void FieldStart(std::string_view name) {
    StartLine();
    Put(name);
    Put(": ");
  }

  void PutNumber(int v) {
    char digits[16];
    int n = 0;
    // Digits come out lowest first and are copied in reverse. The loop runs at least once, so 0
    // gives "0"; the value must not be negative.
    do {
      digits[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v > 0);
    while (n > 0) buffer_ += digits[--n];
  }

  void StartLine() {
    int width = 1;
    for (int v = line_; v >= 10; v /= 10) ++width;
    for (int i = width; i < 6; ++i) buffer_ += ' ';
    PutNumber(line_);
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
  std::vector<Frame> stack_;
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
  // The Dumper is a temporary and flushes at the end of this statement, before the text is read
  // below.
  Dumper(sink, fset).Top(node);
  return std::move(sink.text_);
}

// Hashes the very text DebugDump writes, so equal dumps give equal digests and none has to be
// kept.
uint64_t DebugDumpDigest(const token::FileSet& fset, const Node* node) {
  DigestSink sink;
  Dumper(sink, fset).Top(node);
  return sink.hash_;
}

}  // namespace golang::ast

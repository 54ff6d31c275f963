/*
 * Turns a format and a list of typed operands into text as Go's fmt does. SprintfValues scans the
 * format from left to right, copies the literal stretches and reads flags and verb after each
 * percent sign, then hands the next operand to a Printer that appends to one string. PrintValue
 * chooses the form by the operand's kind and calls itself for list elements and record fields,
 * with a depth that decides whether a pointer is opened or numbered. A verb that does not suit the
 * kind ends in BadVerb, which prints the operand again with a plain %v. One Printer serves the
 * whole call, so pointer numbers are shared by all operands.
 */
#include "golang/fmt/fmt.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/utf8.h"
#include "golang/strconv/strconv.h"

namespace golang::fmt {

namespace {

// A default Verb is a plain %v; BadVerb and PrintExtra rely on that.
struct Verb {
  char32_t rune = 'v';
  bool plus = false;   // %+v: field names
  bool sharp = false;  // %#v: Go syntax

  // The sharp flag changes the output only together with v, so %#d prints like %d. Callers test
  // this before `plus`, which makes %+#v the same as %#v.
  bool SharpV() const { return sharp && rune == 'v'; }
  bool Is(char32_t r) const { return rune == r; }
};

// Collects a record's fields for printing.
class FieldList : public FieldVisitor {
 public:
  // Name and value are copied because PrintFields reads the list only after the walk has ended.
  void Field(std::string_view name, const Value& value) override { fields.emplace_back(std::string(name), value); }
  std::vector<std::pair<std::string, Value>> fields;
};

class Printer {
 public:
  std::string out;

  // One operand of the format, as Go's printArg sees it.
  void PrintArg(const Value& v, const Verb& verb) {
    // Must come before the nil test: %T of a nil is "<nil>", not a bad verb.
    if (verb.Is('T')) {
      out += TypeName(v);
      return;
    }
    // A nil operand at the top loses its type even under %#v and prints "<nil>"; the same nil
    // inside a list goes through PrintValue and prints as "ast.Node(nil)".
    if (v.kind() == Value::Kind::kNil) {
      if (verb.Is('v')) {
        out += "<nil>";
      } else {
        BadVerb(v, verb);
      }
      return;
    }
    // Depth 0 marks the top, the one place where PrintPointer opens the record.
    PrintValue(v, verb, 0, false);
  }

  // The %!(EXTRA ...) operands.
  void PrintExtra(std::span<const Value> extra) {
    out += "%!(EXTRA ";
    for (size_t i = 0; i < extra.size(); ++i) {
      if (i > 0) out += ", ";
      // A nil has no type to show before the "=", so the operands "b", 3 and nullptr give %!(EXTRA
      // string=b, int=3, <nil>).
      if (extra[i].kind() == Value::Kind::kNil) {
        out += "<nil>";
      } else {
        out += TypeName(extra[i]);
        out += '=';
        PrintArg(extra[i], Verb{});
      }
    }
    out += ')';
  }

 private:
  // The dynamic Go type, as %T prints it.
  static std::string TypeName(const Value& v) {
    switch (v.kind()) {
      case Value::Kind::kNil: return "<nil>";
      // For a list, type() is the element's type, so "string" becomes "[]string".
      case Value::Kind::kList: return "[]" + v.type();
      case Value::Kind::kPointer:
        // A live pointer is named after the record it points to: a Node pointer to an
        // IntegerLiteral gives "*ast.IntegerLiteral". A null pointer has no record to ask and
        // falls back to its stored type.
        return v.record() ? "*" + std::string(v.record()->GoType()) : v.type();
      default: return v.type();
    }
  }

  // A record's Go String() text, if it has one.
  static std::optional<std::string> StringerOf(const Value& v) {
    // A text attached to the value itself wins over the record's Stringer. A null pointer has no
    // record and so no text.
    if (v.string_form()) return v.string_form();
    if ((v.kind() == Value::Kind::kRecord || v.kind() == Value::Kind::kPointer) && v.record()) {
      return v.record()->Stringer();
    }
    return std::nullopt;
  }

  int NumberOf(const Record* record) {
    // The size is read before the insertion, so the first record gets 1. For a known record
    // try_emplace changes nothing and the old number comes back.
    const auto [it, inserted] = numbers_.try_emplace(record, static_cast<int>(numbers_.size()) + 1);
    return it->second;
  }

  void PrintString(const std::string& text, const Verb& verb) {
    // Under %v and %s the bytes are written unchanged, even if they are not valid UTF-8.
    if (verb.Is('q') || verb.SharpV()) {
      out += strconv::Quote(text);
    } else {
      out += text;
    }
  }

  void PrintRune(uint64_t code, const Verb& verb) {
    // The comparison is unsigned, so -1 arrives as 2^64 - 1 and becomes the replacement character,
    // as 0x110000 does.
    const int64_t r = code > base::kMaxRune ? int64_t{base::kRuneError} : static_cast<int64_t>(code);
    if (verb.Is('q')) {
      out += strconv::QuoteRune(r);
    } else {
      base::AppendRune(out, static_cast<char32_t>(r));
    }
  }

  void BadVerb(const Value& v, const Verb& verb) {
    out += "%!";
    base::AppendRune(out, verb.rune);
    out += '(';
    if (v.kind() == Value::Kind::kNil) {
      out += "<nil>";
    } else {
      out += TypeName(v);
      out += '=';
      // Go prints the operand with %v from the top again, without String().
      PrintValue(v, Verb{}, 0, true);
    }
    out += ')';
  }

  void PrintFields(const Record& record, const Verb& verb, int depth, bool erroring) {
    FieldList list;
    record.VisitFields(list);
    if (verb.SharpV()) out += record.GoType();
    out += '{';
    for (size_t i = 0; i < list.fields.size(); ++i) {
      if (i > 0) out += verb.SharpV() ? ", " : " ";
      // Under %+d the plus flag has no effect; names need %+v or %#v.
      if (verb.SharpV() || (verb.plus && verb.Is('v'))) {
        out += list.fields[i].first;
        out += ':';
      }
      // Each field gets the record's own verb, so %d prints {1 %!d(string=x)} for a number and a
      // text.
      PrintValue(list.fields[i].second, verb, depth + 1, erroring);
    }
    out += '}';
  }

  // `erroring` is set while printing the operand of a bad verb, where Go
  // does not call Error() or String().
  void PrintValue(const Value& v, const Verb& verb, int depth, bool erroring) {
    // Texts apply at any depth, so an Ident pointer in a list prints its name, not #1. Other verbs
    // skip this block: %d of an error goes on to its struct form below.
    if (!erroring && !verb.SharpV() && (verb.Is('v') || verb.Is('s') || verb.Is('q'))) {
      if (v.kind() == Value::Kind::kError) {
        PrintString(v.text(), verb);
        return;
      }
      if (const auto text = StringerOf(v)) {
        PrintString(*text, verb);
        return;
      }
    }
    switch (v.kind()) {
      // Reached only for nils inside lists and records, since PrintArg and BadVerb handle a nil
      // operand themselves. Here every verb but %#v prints "<nil>".
      case Value::Kind::kNil:
        if (verb.SharpV()) {
          out += v.type() + "(nil)";
        } else {
          out += "<nil>";
        }
        return;
      case Value::Kind::kBool:
        if (!verb.Is('v')) return BadVerb(v, verb);
        out += v.bool_value() ? "true" : "false";
        return;
      case Value::Kind::kInt:
        if (verb.Is('v') || verb.Is('d')) {
          out += std::to_string(v.int_value());
        } else if (verb.Is('c') || verb.Is('q')) {
          // As Go does, a negative value is taken as a huge unsigned one.
          PrintRune(static_cast<uint64_t>(v.int_value()), verb);
        } else {
          BadVerb(v, verb);
        }
        return;
      case Value::Kind::kUint:
        // Must precede the decimal branch, which also accepts v: 16 prints as 0x10 under %#v,
        // while a signed integer stays decimal.
        if (verb.SharpV()) {
          out += "0x";
          out += ToHex(v.uint_value());
        } else if (verb.Is('v') || verb.Is('d')) {
          out += std::to_string(v.uint_value());
        } else if (verb.Is('c') || verb.Is('q')) {
          PrintRune(v.uint_value(), verb);
        } else {
          BadVerb(v, verb);
        }
        return;
      case Value::Kind::kFloat:
        if (!verb.Is('v')) return BadVerb(v, verb);
        out += strconv::FormatFloat(v.float_value());
        return;
      case Value::Kind::kText:
        if (!verb.Is('v') && !verb.Is('s') && !verb.Is('q')) return BadVerb(v, verb);
        PrintString(v.text(), verb);
        return;
      case Value::Kind::kError:
        // errors.New gives a pointer to a struct with one field, s.
        if (verb.SharpV()) {
          out += "&errors.errorString{s:" + strconv::Quote(v.text()) + "}";
        } else {
          out += "&{";
          // The message goes through PrintValue with the same verb, so %d of the error "boom"
          // gives &{%!d(string=boom)}.
          PrintValue(Value::Text(v.text()), verb, depth + 1, erroring);
          out += '}';
        }
        return;
      case Value::Kind::kList:
        if (verb.SharpV()) {
          out += "[]" + v.type();
          // Only %#v tells a nil list from an empty one: []string(nil) against []string{}. Under
          // %v both print [].
          if (v.nil_list()) {
            out += "(nil)";
            return;
          }
          out += '{';
        } else {
          out += '[';
        }
        for (size_t i = 0; i < v.elements().size(); ++i) {
          if (i > 0) out += verb.SharpV() ? ", " : " ";
          PrintValue(v.elements()[i], verb, depth + 1, erroring);
        }
        out += verb.SharpV() ? '}' : ']';
        return;
      case Value::Kind::kRecord:
        // A value of kind kRecord must hold a record; only pointers may be null.
        PrintFields(*v.record(), verb, depth, erroring);
        return;
      case Value::Kind::kPointer:
        PrintPointer(v, verb, depth, erroring);
        return;
    }
  }

  void PrintPointer(const Value& v, const Verb& verb, int depth, bool erroring) {
    const Record* record = v.record();
    if (!record) {
      if (verb.SharpV()) {
        out += "(" + v.type() + ")(nil)";
      } else if (verb.Is('v')) {
        out += "<nil>";
      } else if (verb.Is('d')) {
        out += '0';  // the address, in decimal
      } else {
        // BadVerb comes back here with %v and gets "<nil>", so %s of a null pointer gives
        // %!s(*ast.IntegerLiteral=<nil>).
        BadVerb(v, verb);
      }
      return;
    }
    if (depth == 0) {
      out += '&';
      PrintFields(*record, verb, depth, erroring);
      return;
    }
    // A pointer opened at the top takes no number, so the first pointer found inside it is #1.
    const std::string number = "#" + std::to_string(NumberOf(record));
    if (verb.SharpV()) {
      out += "(*" + std::string(record->GoType()) + ")(" + number + ")";
    } else if (verb.Is('v') || verb.Is('d')) {
      out += number;
    } else {
      BadVerb(v, verb);
    }
  }

  static std::string ToHex(uint64_t u) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string digits;
    // The loop runs at least once, so 0 gives "0". Digits come lowest first and are put in front:
    // 0x55d4 yields 4, d, 5, 5.
    do {
      digits.insert(digits.begin(), kDigits[u & 15]);
      u >>= 4;
    } while (u != 0);
    return digits;
  }

  // Keyed by the record's address, so any pointers to one record share a number.
  std::map<const Record*, int> numbers_;
};

}  // namespace

std::string SprintfValues(std::string_view format, std::span<const Value> args) {
  Printer printer;
  size_t next_arg = 0;
  size_t i = 0;
  while (i < format.size()) {
    const size_t percent = format.find('%', i);
    if (percent == std::string_view::npos) {
      printer.out.append(format.substr(i));
      break;
    }
    printer.out.append(format.substr(i, percent - i));
    i = percent + 1;
    Verb verb;
    // Flags may come in any order and may repeat. A digit is not a flag and is taken as the verb:
    // %5d with 7 prints %!5(int=7)d.
    for (; i < format.size(); ++i) {
      if (format[i] == '+') {
        verb.plus = true;
      } else if (format[i] == '#') {
        verb.sharp = true;
      } else {
        break;
      }
    }
    // A format ending inside a verb stops the scan, but unused operands are still reported after
    // the loop.
    if (i >= format.size()) {
      printer.out += "%!(NOVERB)";
      break;
    }
    const auto [rune, width] = base::DecodeRune(format.substr(i));
    verb.rune = rune;
    i += static_cast<size_t>(width);
    // Uses up no operand, so it has to be handled before the test for a missing one.
    if (verb.Is('%')) {
      printer.out += '%';
      continue;
    }
    if (next_arg >= args.size()) {
      printer.out += "%!";
      base::AppendRune(printer.out, verb.rune);
      printer.out += "(MISSING)";
      continue;
    }
    printer.PrintArg(args[next_arg++], verb);
  }
  if (next_arg < args.size()) printer.PrintExtra(args.subspan(next_arg));
  // out is a member, which a return statement would copy without the explicit move.
  return std::move(printer.out);
}

}  // namespace golang::fmt

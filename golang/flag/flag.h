// Go's flag package (Go 1.19): command-line flags parsed one argument at a
// time, with Go's messages and its usage listing.
//
//   golang::flag::FlagSet set("transpile", golang::flag::ErrorHandling::ContinueOnError);
//   set.BoolVar(cpp, "cpp", false, "transpile CPP code");
//   set.StringVar(package, "p", "main", "set the name of the generated package");
//   if (auto err = set.Parse(args)) return err;   // messages already printed
//   for (const auto& file : set.Args()) ...
//
// Parsing stops, without consuming it, at the first argument that is shorter
// than two bytes or does not begin with "-"; "--" is consumed and stops too.
// "-name" and "--name" are alike; "-name=value" carries its value. A switch
// (BoolVar) never takes the next argument; other flags take the "=" value or
// else the next argument, whatever it is. An undefined "-help" or "-h" prints
// the usage and fails with the text "flag: help requested". Every other
// failure prints its message and a line end, then the usage, then returns
// the error; ExitOnError ends the process instead (0 after a help request,
// 2 otherwise).
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace golang::flag {

enum class ErrorHandling { ContinueOnError, ExitOnError };

// The text of the error returned after a help request. Compare texts: errors
// carry no identity.
inline constexpr std::string_view kHelpRequested = "flag: help requested";

// A flag's value that reads every use of the flag through Set: the
// interface behind lists such as a repeatable option.
class Value {
 public:
  virtual ~Value() = default;
  virtual std::string String() const = 0;
  virtual base::Error Set(std::string_view value) = 0;
};

struct Flag {
  enum class Kind { kSwitch, kText, kValue };
  std::string name;
  std::string usage;
  Kind kind;
  Value* value;
  std::string default_text;  // value->String() at registration
};

class FlagSet {
 public:
  FlagSet(std::string name, ErrorHandling handling);
  FlagSet(const FlagSet&) = delete;
  FlagSet& operator=(const FlagSet&) = delete;
  ~FlagSet();

  const std::string& Name() const { return name_; }
  // Where messages and the usage go; standard error until set.
  void SetOutput(std::ostream& out) { out_ = &out; }
  std::ostream& Output() const { return *out_; }
  // Replaces the way ExitOnError ends the process (std::exit). The output is
  // flushed before it is called; should it return, Parse returns the error.
  void SetExitHook(std::function<void(int code)> hook) { exit_ = std::move(hook); }

  // Registration sets the variable to the default. A name defined twice, or
  // beginning with "-" or holding "=", is a programming error: the message
  // ("transpile flag redefined: p") goes to the output and is raised as a
  // base::Panic.
  void BoolVar(bool& target, std::string_view name, bool value, std::string_view usage);
  void StringVar(std::string& target, std::string_view name, std::string_view value, std::string_view usage);
  // `value` must outlive the set; its text now is the listed default.
  void Var(Value& value, std::string_view name, std::string_view usage);

  base::Error Parse(const std::vector<std::string>& arguments);
  bool Parsed() const { return parsed_; }
  // The arguments after the flags.
  const std::vector<std::string>& Args() const { return args_; }
  // The flag of that name, or nullptr.
  const Flag* Lookup(std::string_view name) const;

  // Prints the usage: Usage when set, else "Usage of <name>:\n" ("Usage:\n"
  // for an empty name) and PrintDefaults.
  std::function<void()> Usage;

  // The listing of all flags in byte order of their names, each as
  // "  -name", " string" for a text or " value" for a Value, a tab when that
  // is at most four bytes or else "\n    \t", the usage text (line ends
  // followed by "    \t"), " (default ...)" when the default is not the
  // zero one, and a line end. The zero defaults are false for a switch and
  // the empty text for a text (listed quoted) and for a Value: Go compares
  // with the text of the Value type's zero value, which is empty for the
  // lists this is used for.
  void PrintDefaults() const;

 private:
  void Define(std::string_view name, std::string_view usage, Flag::Kind kind, Value& value);
  void CallUsage();
  // Prints the message and the usage; gives the error.
  base::Error Fail(const std::string& message);
  base::Error ParseOne(bool& done);

  std::string name_;
  ErrorHandling handling_;
  std::ostream* out_;
  std::function<void(int)> exit_;
  std::map<std::string, Flag, std::less<>> flags_;
  std::vector<std::unique_ptr<Value>> owned_;
  std::vector<std::string> args_;
  size_t next_ = 0;  // the argument being parsed
  bool parsed_ = false;
};

}  // namespace golang::flag

/*
 * Registers command-line flags, parses arguments into the variables behind them and prints the
 * usage. Registration ties a name to a Value, and Define stores both along with the default text,
 * so flags have to be registered before Parse. Parse copies the arguments and calls ParseOne until
 * that reports an error or the end of the flags. The two share next_, the count of arguments
 * consumed so far, which decides what is left for Args. Parse failures print through Fail, while a
 * help request prints only the usage.
 */
#include "golang/flag/flag.h"

#include <cstdlib>
#include <iostream>
#include <ostream>
#include <utility>

#include "base/panic.h"
#include "golang/fmt/fmt.h"
#include "golang/strconv/strconv.h"

namespace golang::flag {

namespace {

// Keeps a reference, so the caller's variable must live as long as the flag set that owns this
// object.
class BoolValue : public Value {
 public:
  explicit BoolValue(bool& target) : target_(target) {}
  std::string String() const override { return strconv::FormatBool(target_); }
  base::Error Set(std::string_view value) override {
    const auto [b, err] = strconv::ParseBool(value);
    // The result is stored before the error is looked at, so a failed parse overwrites the
    // variable too.
    target_ = b;
    // Go's own text, not the conversion error.
    return err ? base::Error("parse error") : base::Error();
  }

 private:
  bool& target_;
};

class StringValue : public Value {
 public:
  explicit StringValue(std::string& target) : target_(target) {}
  std::string String() const override { return target_; }
  base::Error Set(std::string_view value) override {
    target_ = std::string(value);
    return base::Error();
  }

 private:
  std::string& target_;
};

}  // namespace

FlagSet::FlagSet(std::string name, ErrorHandling handling)
    : name_(std::move(name)), handling_(handling), out_(&std::cerr), exit_([](int code) { std::exit(code); }) {}

FlagSet::~FlagSet() = default;

void FlagSet::Define(std::string_view name, std::string_view usage, Flag::Kind kind, Value& value) {
  std::string message;
  // The first matching check decides the message. Nothing is stored until all three have passed.
  if (!name.empty() && name[0] == '-') {
    message = fmt::Sprintf("flag %q begins with -", name);
  } else if (name.find('=') != std::string_view::npos) {
    message = fmt::Sprintf("flag %q contains =", name);
  } else if (flags_.contains(name)) {
    message = name_.empty() ? fmt::Sprintf("flag redefined: %s", name)
                            : fmt::Sprintf("%s flag redefined: %s", name_, name);
  }
  if (!message.empty()) {
    Output() << message << '\n' << std::flush;
    throw base::Panic(message);
  }
  // The text is read now and kept, so later changes to the variable don't alter the listed
  // default.
  flags_.emplace(std::string(name), Flag{std::string(name), std::string(usage), kind, &value, value.String()});
}

void FlagSet::BoolVar(bool& target, std::string_view name, bool value, std::string_view usage) {
  // Must come before Define, which reads the default back through the Value.
  target = value;
  // Define keeps a raw pointer to this object; holding it by unique_ptr keeps that address valid
  // when the vector grows.
  owned_.push_back(std::make_unique<BoolValue>(target));
  Define(name, usage, Flag::Kind::kSwitch, *owned_.back());
}

void FlagSet::StringVar(std::string& target, std::string_view name, std::string_view value,
                        std::string_view usage) {
  target = std::string(value);
  owned_.push_back(std::make_unique<StringValue>(target));
  Define(name, usage, Flag::Kind::kText, *owned_.back());
}

void FlagSet::Var(Value& value, std::string_view name, std::string_view usage) {
  Define(name, usage, Flag::Kind::kValue, value);
}

const Flag* FlagSet::Lookup(std::string_view name) const {
  const auto it = flags_.find(name);
  return it == flags_.end() ? nullptr : &it->second;
}

void FlagSet::PrintDefaults() const {
  for (const auto& [name, flag] : flags_) {
    std::string line = "  -" + name;
    if (flag.kind == Flag::Kind::kText) line += " string";
    if (flag.kind == Flag::Kind::kValue) line += " value";
    // A one-letter switch keeps its help on the same line.
    line += line.size() <= 4 ? "\t" : "\n    \t";
    for (const char c : flag.usage) {
      line += c;
      if (c == '\n') line += "    \t";
    }
    switch (flag.kind) {
      case Flag::Kind::kSwitch:
        if (flag.default_text != "false") line += " (default " + flag.default_text + ")";
        break;
      case Flag::Kind::kText:
        if (!flag.default_text.empty()) line += fmt::Sprintf(" (default %q)", flag.default_text);
        break;
      case Flag::Kind::kValue:
        if (!flag.default_text.empty()) line += " (default " + flag.default_text + ")";
        break;
    }
    line += '\n';
    Output() << line;
  }
}

void FlagSet::CallUsage() {
  if (Usage) {
    Usage();
  } else {
    Output() << (name_.empty() ? std::string("Usage:\n") : "Usage of " + name_ + ":\n");
    PrintDefaults();
  }
  // Go writes unbuffered: what follows on another stream must come after.
  Output().flush();
}

base::Error FlagSet::Fail(const std::string& message) {
  Output() << message << '\n' << std::flush;
  CallUsage();
  return base::Error(message);
}

// Handles one flag together with its value. `done` starts out true, so every early return stops
// the loop in Parse; only a flag that was set successfully clears it.
base::Error FlagSet::ParseOne(bool& done) {
  done = true;
  if (next_ == args_.size()) return base::Error();
  const std::string& arg = args_[next_];
  // next_ is not moved here, so this argument, a lone "-" included, becomes the first of Args.
  if (arg.size() < 2 || arg[0] != '-') return base::Error();
  size_t dashes = 1;
  if (arg[1] == '-') {
    dashes = 2;
    if (arg.size() == 2) {  // "--" ends the flags
      ++next_;
      return base::Error();
    }
  }
  std::string name = arg.substr(dashes);
  // Catches "---x", "-=x" and "--=x". It returns before next_ advances, so the bad argument stays
  // in Args, unlike those of the later failures.
  if (name.empty() || name[0] == '-' || name[0] == '=') return Fail(fmt::Sprintf("bad flag syntax: %s", arg));

  ++next_;
  bool has_value = false;
  std::string value;
  // Splits at the first "=": "-p=a=b" sets p to "a=b". "-p=" gives an empty value that still
  // counts as given, so the next argument isn't taken.
  if (const size_t equals = name.find('=', 1); equals != std::string::npos) {
    value = name.substr(equals + 1);
    name.resize(equals);
    has_value = true;
  }

  const auto it = flags_.find(name);
  // Help is tried only after the lookup fails, so a set that defines its own "h" or "help" gets an
  // ordinary flag.
  if (it == flags_.end()) {
    if (name == "help" || name == "h") {
      CallUsage();
      return base::Error(std::string(kHelpRequested));
    }
    return Fail(fmt::Sprintf("flag provided but not defined: -%s", name));
  }
  Flag& flag = it->second;
  // With "-v false", v becomes true and "false" is left to end the parsing; only "-v=false" turns
  // a switch off.
  if (flag.kind == Flag::Kind::kSwitch) {
    if (has_value) {
      if (const auto err = flag.value->Set(value)) {
        return Fail(fmt::Sprintf("invalid boolean value %q for -%s: %v", value, name, err));
      }
    } else if (const auto err = flag.value->Set("true")) {
      return Fail(fmt::Sprintf("invalid boolean flag %s: %v", name, err));
    }
  } else {
    if (!has_value && next_ < args_.size()) {
      value = args_[next_++];
      has_value = true;
    }
    if (!has_value) return Fail(fmt::Sprintf("flag needs an argument: -%s", name));
    if (const auto err = flag.value->Set(value)) {
      return Fail(fmt::Sprintf("invalid value %q for flag -%s: %v", value, name, err));
    }
  }
  done = false;
  return base::Error();
}

// Each call starts again with new arguments, but flags keep the values set by earlier calls.
base::Error FlagSet::Parse(const std::vector<std::string>& arguments) {
  parsed_ = true;
  args_ = arguments;
  next_ = 0;
  for (;;) {
    bool done = false;
    base::Error err = ParseOne(done);
    if (err || done) {
      // What is left after the flags, also after a failure.
      args_.erase(args_.begin(), args_.begin() + static_cast<std::ptrdiff_t>(next_));
      next_ = 0;
    }
    if (err) {
      if (handling_ == ErrorHandling::ExitOnError) {
        Output().flush();
        exit_(err.Text() == kHelpRequested ? 0 : 2);
      }
      return err;
    }
    if (done) return base::Error();
  }
}

}  // namespace golang::flag

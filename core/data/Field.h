#pragma once

#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace Core::Data {

// What a field's value must satisfy when it is read back from a file.
enum class FieldRule {
    None,
    Cost,         ///< An integer price: 0 to JsonFields::maxCost.
    NonNegative,  ///< An integer of 0 or more.
};

// One member of a record's JSON form: the member's name in the file, the record member it holds and
// the rule its value must pass on reading. A record lists its fields once; writing and reading both
// walk that list, so whatever is written is read back.
template <class Owner, class T>
struct Field {
    std::string_view key;
    T Owner::*member;
    FieldRule rule;

    // Evaluated at compile time by the records, where a rule on a non-integer field stops the build.
    constexpr Field(std::string_view key, T Owner::*member, FieldRule rule = FieldRule::None)
        : key(key), member(member), rule(rule) {
        if (rule != FieldRule::None && !std::is_same_v<T, int>) {
            throw std::logic_error("value rules apply to integer fields only");
        }
    }
};

}  // namespace Core::Data

#pragma once

#include <string>

#include "core/data/JsonFields.h"

namespace Core::Data {

// Base of every catalogue record. Records are shared by reference (std::shared_ptr): an order refers
// to the very records of the catalogues it was drawn from.
class Item {
public:
    virtual ~Item() = default;

    // The entry's name: shown to the player, and the link that finds an entry again after a reload.
    std::string name;

    // Appends the record's members in field order, name first.
    virtual void WriteJson(Json& out) const { out["name"] = name; }
    // Overwrites the fields present in `in`; throws JsonFormatError on a member of the wrong type.
    virtual void ReadJson(const Json& in) { JsonFields::Read(in, "name", name); }
};

}  // namespace Core::Data

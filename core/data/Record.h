#pragma once

#include <tuple>

#include "core/data/Item.h"

namespace Core::Data {

// Base of the concrete records: their JSON form comes from one field list, `Derived::Fields()`, a
// constexpr tuple of Field entries in file order after `name`, which every record writes first.
template <class Derived>
class Record : public Item {
public:
    static constexpr auto FileFields() { return std::tuple_cat(Item::Fields(), Derived::Fields()); }

    void WriteJson(Json& out) const override {
        JsonFields::WriteFields(out, static_cast<const Derived&>(*this), FileFields());
    }

    void ReadJson(const Json& in) override {
        JsonFields::ReadFields(in, static_cast<Derived&>(*this), FileFields());
    }

    void WriteText(std::string& out) const override {
        static_assert(JsonFields::UniqueKeys(FileFields()), "two fields of the record share a key");
        JsonFields::WriteFieldsText(out, static_cast<const Derived&>(*this), FileFields());
    }
};

}  // namespace Core::Data

#include "models/items/Order.h"

namespace Models::Items {

namespace {
using Core::Data::Json;
using Core::Data::JsonFields;

template <class R>
Json Nested(const std::shared_ptr<R>& record) {
    if (!record) {
        return nullptr;
    }
    Json out = Json::object();
    record->WriteJson(out);
    return out;
}

template <class R>
void ReadNested(const Json& in, const char* key, std::shared_ptr<R>& out) {
    const Json* object = JsonFields::Object(in, key);
    if (object == nullptr) {
        if (in.contains(key)) {
            out.reset();  // written as null
        }
        return;
    }
    auto record = std::make_shared<R>();
    try {
        record->ReadJson(*object);
    } catch (const Core::Data::JsonFormatError& e) {
        throw Core::Data::JsonFormatError(std::string("in \"") + key + "\": " + e.what());
    }
    out = std::move(record);
}
}  // namespace

void Order::WriteJson(Json& out) const {
    Item::WriteJson(out);
    out["hash"] = hash;
    out["gemMaterial"] = Nested(gemMaterial);
    out["gemShape"] = Nested(gemShape);
    out["jewelryMaterial"] = Nested(jewelryMaterial);
    out["jewelryShape"] = Nested(jewelryShape);
    out["rawStoneShape"] = Nested(rawStoneShape);
    out["accuracy"] = JsonFields::FloatValue(accuracy);
    out["cost"] = cost;
    out["completed"] = completed;
    out["revenue"] = revenue;
}

void Order::ReadJson(const Json& in) {
    Item::ReadJson(in);
    JsonFields::Read(in, "hash", hash);
    ReadNested(in, "gemMaterial", gemMaterial);
    ReadNested(in, "gemShape", gemShape);
    ReadNested(in, "jewelryMaterial", jewelryMaterial);
    ReadNested(in, "jewelryShape", jewelryShape);
    ReadNested(in, "rawStoneShape", rawStoneShape);
    JsonFields::Read(in, "accuracy", accuracy);
    JsonFields::Read(in, "cost", cost);
    JsonFields::Read(in, "completed", completed);
    JsonFields::Read(in, "revenue", revenue);
}

namespace {
template <class R>
std::shared_ptr<R> OwnCopy(const std::shared_ptr<R>& record) {
    return record ? std::make_shared<R>(*record) : nullptr;
}
}  // namespace

std::shared_ptr<Order> CopyOf(const Order& order) {
    auto copy = std::make_shared<Order>(order);
    copy->gemMaterial = OwnCopy(order.gemMaterial);
    copy->gemShape = OwnCopy(order.gemShape);
    copy->jewelryMaterial = OwnCopy(order.jewelryMaterial);
    copy->jewelryShape = OwnCopy(order.jewelryShape);
    copy->rawStoneShape = OwnCopy(order.rawStoneShape);
    return copy;
}

}  // namespace Models::Items

#pragma once

#include <cassert>
#include <cstdint>
#include <span>
#include <type_traits>
#include <typeinfo>
#include <variant>

#include "engine/base/Vec3.h"

namespace reaper {

// A reference to an object travelling in a payload, with its exact type so
// that a reader asking for another type gets nullptr rather than garbage.
struct MsgObject {
  const void* ptr = nullptr;
  const std::type_info* type = nullptr;
};

// One boxed value of a bus payload: a flag, a number, an enumeration value
// (carried as its number), a three-component vector or an object reference.
// Small and trivially copyable, so payloads live on the sender's stack.
class MsgValue {
 public:
  MsgValue() = default;
  MsgValue(bool v) : v_(v) {}
  MsgValue(std::int32_t v) : v_(v) {}
  MsgValue(std::int64_t v) : v_(v) {}
  MsgValue(float v) : v_(v) {}
  MsgValue(double v) : v_(v) {}
  MsgValue(Vec3 v) : v_(v) {}
  template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
  MsgValue(E e) : v_(static_cast<std::int32_t>(e)) {}
  template <class T>
  MsgValue(T* object) : v_(MsgObject{object, &typeid(T)}) {}
  MsgValue(std::nullptr_t) : v_(MsgObject{}) {}

  bool AsBool() const { return Get<bool>(); }
  std::int32_t AsInt() const { return Get<std::int32_t>(); }
  std::int64_t AsLong() const {
    if (auto* i = std::get_if<std::int32_t>(&v_)) return *i;
    return Get<std::int64_t>();
  }
  float AsFloat() const { return Get<float>(); }
  double AsDouble() const { return Get<double>(); }
  Vec3 AsVec3() const { return Get<Vec3>(); }
  template <class E>
  E AsEnum() const {
    static_assert(std::is_enum_v<E>);
    return static_cast<E>(Get<std::int32_t>());
  }
  // The object when it was sent as exactly a T*, else nullptr.
  template <class T>
  T* As() const {
    const MsgObject* o = std::get_if<MsgObject>(&v_);
    if (!o || !o->ptr || *o->type != typeid(T)) return nullptr;
    return static_cast<T*>(const_cast<void*>(o->ptr));
  }
  bool IsNullObject() const {
    const MsgObject* o = std::get_if<MsgObject>(&v_);
    return o && !o->ptr;
  }

  template <class T>
  bool Holds() const {
    return std::holds_alternative<T>(v_);
  }

 private:
  template <class T>
  T Get() const {
    const T* p = std::get_if<T>(&v_);
    assert(p && "a bus handler read a payload position with the wrong type");
    return p ? *p : T{};
  }

  std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, Vec3, MsgObject> v_;
};

// A payload: the values of one message. A default span means "no array at
// all" (one sender passes none); the shared empty payload is an empty span
// that still points somewhere (see Send::Empty()).
using MsgArgs = std::span<const MsgValue>;

}  // namespace reaper

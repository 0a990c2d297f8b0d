// VARIANTs in D-Bus messages. A value is the struct "(qv)": its VARTYPE and
// its content in the D-Bus type that holds it exactly (BSTR as UTF-16 code
// units "aq", so any string survives; SAFEARRAY as "(qa(ui)a(qv))";
// interface pointers as object references "(st)"). A by-reference value
// carries what it refers to; the receiver keeps it in storage of its own.
#pragma once

#include <cstddef>
#include <string>

#include "platform/com/bus_connection.h"
#include "platform/com/variant.h"

namespace com {

enum class ArgDirection : unsigned char { In, Out, InOut };

// The most the values of one message may take. D-Bus refuses an array over
// 64 MiB, and the bus daemon drops the connection of a process that sends
// one; a message's arguments are one array. A message over it is not sent:
// its call fails alone with kMessageTooLarge.
inline constexpr std::size_t kLongestPayload = 60u << 20;
inline constexpr HRESULT kMessageTooLarge = HRESULT_FROM_WIN32(ERROR_MESSAGE_EXCEEDS_MAX_SIZE);

// An upper bound of the bytes v takes in a message (what it refers to and
// what its array holds included).
std::size_t WireSize(const VARIANT& v);
// Throws BusError (EMSGSIZE) when values of `bytes` cannot cross in one message.
void CheckPayload(std::size_t bytes);

// Writes v as "(qv)". An [out] by-reference value is written as the empty
// value of its type: what it refers to may be uninitialised. Interface
// pointers are marshalled for the peer that receives the message.
void WriteValue(sd_bus_message* message, const VARIANT& v, const std::string& peer,
                ArgDirection direction = ArgDirection::In);

// Reads a "(qv)" into `value`, which owns what it holds; a by-reference
// value arrives as what it referred to (a VT_BYREF | VT_VARIANT as the
// inner VARIANT). Returns the VARTYPE as sent. Throws BusError for a value
// that is malformed or of a type that does not cross.
VARTYPE ReadValue(sd_bus_message* message, Variant& value, const std::string& peer);

// Writes a received value through a caller's by-reference VARIANT
// (VT_BYREF | type), taking over what `value` holds. `replaceOld` frees what
// the reference held first ([in, out]); an [out] reference held nothing.
// DISP_E_TYPEMISMATCH when the value is not of the referenced type.
HRESULT StoreThroughReference(const VARIANT& reference, Variant& value, bool replaceOld);

}  // namespace com

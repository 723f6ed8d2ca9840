/*
 * Supplies the method table lookup, which returns null for every name, and two functions with
 * empty bodies.
 */
#include "methods/method_builder.h"

namespace dd {

struct MethodRow {};

const MethodRow* FindMethodRow(std::string_view) { return nullptr; }
void WriteMethodAttributes(const BuildContext&, const MethodRow&, IMethod&) {}
void RunMethodBody(const BuildContext&, const MethodRow&, const std::string&, Ref<IHostObject>&, bool&) {}

}  // namespace dd

#pragma once
// The class identifiers of the macro host's type library ("OrvakDevelopment").

#include <string_view>

namespace macrohost {

inline constexpr std::string_view ApplicationClassId = "OrvakDevelopment.Application";
inline constexpr std::string_view APCIntegrationClassId = "OrvakDevelopment.APCIntegration";
inline constexpr std::string_view GeneralClassId = "OrvakDevelopment.General";
inline constexpr std::string_view MyOpportunitiesClassId = "OrvakDevelopment.MyOpportunities";
inline constexpr std::string_view EventOrvakItemsClassId = "OrvakDevelopment.EventOrvakItems";
inline constexpr std::string_view NewControlTypeClassId = "OrvakDevelopment.NewControlType";
inline constexpr std::string_view EventMenuGroupsClassId = "OrvakDevelopment.EventMenuGroups";
inline constexpr std::string_view EventChannelBarClassId = "OrvakDevelopment.EventChannelBar";

// Registers the creatable classes with the process's registry.
void registerMacroHostClasses();

}  // namespace macrohost

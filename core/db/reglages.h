#pragma once

// Every value name of the program's settings, with the feature that owns it,
// so that no two features share a name. Section "Config" unless said.
namespace Reglages {

// Application core
inline constexpr const char* Base = "Base";                 // path of the cellar file
inline constexpr const char* VersionBase = "Version Base";  // state of the schema upgrade chain
inline constexpr const char* Trace = "Trace";               // 1: write the trace log
inline constexpr const char* Couleur = "Couleur";           // tree background, 0..3
inline constexpr const char* SiteQuenbry = "SiteQuenbry";   // the maker's web page (About box)

// Racks: "Casier" + rack number ("Casier7"), "CC-RR"
inline constexpr const char* PrefixeCasier = "Casier";

// Currency calculator
inline constexpr const char* Dollar = "Dollar";             // US dollars for one euro
inline constexpr const char* NDecimal = "NDecimal";         // decimals shown, 0..10
inline constexpr const char* ArrondiEuro = "ArrondiEuro";   // "Appliquer l'arrondi"
// Currency settings dialog: the rates of six more currencies for one euro
inline constexpr const char* Yen = "Yen";
inline constexpr const char* DollarCanadien = "DollarCana";
inline constexpr const char* Livre = "livre";
inline constexpr const char* FrancSuisse = "FrancSUISSE";
inline constexpr const char* DollarAustralien = "Australian";
inline constexpr const char* Rand = "African";              // South Africa
// Dollar-rate download: host and page (a scheme and a port allowed)
inline constexpr const char* Site = "Site";
inline constexpr const char* Page = "Page";
// VAT-rate download: host and page
inline constexpr const char* SiteTVA = "SiteTVA";
inline constexpr const char* PageTVA = "PageTVA";
// VAT rates of the source countries ("TAL" ... "TPO") are named in the
// calculator's table of currencies; stored formulas live in section
// "Formules", values "0" to "999".

} // namespace Reglages

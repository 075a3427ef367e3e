/*
 * Translates between country names and the codes that flag pictures are named by, and finds the
 * folder holding those pictures. The lookups read one constant table, kFlags, so there is no state
 * to set up and no order of calls to keep. CodeOf goes from a name to a code by binary search,
 * which ties it to the byte order of the rows, while NameOfCode goes back by a scan that accepts
 * only rows marked as shown. The two are therefore not exact inverses: "Russian Federation" gives
 * "ru", and "ru" gives "Russia". A failed lookup answers with an empty string.
 */
#include "platform/ui/CountryFlags.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>

namespace Engine {

namespace {

// One spelling and the code it stands for. Names must be unique, while codes may repeat. A new row
// has to go at its place in byte order: capitals come before small letters, and accented letters,
// being UTF-8 bytes above ASCII, come after both, which is why "Åland Islands" stands after
// "Zimbabwe".
struct FlagName {
    const char* name;
    // Lower case: two letters, or a longer form such as "gb-eng". The lookups by code lower their
    // input before comparing, so a code written here in capitals would never match there.
    const char* code;
    bool shown;  // the name the game gives the country of this code (one a code)
};

// Sorted by name (byte order) for the binary search. A code may have several names: the one the game
// shows ("Russia", shown) and the package's own spellings ("Russian Federation"); the package's extra
// regions ("Scotland") have no shown name.
constexpr FlagName kFlags[] = {
    {"Afghanistan", "af", true},
    {"Aland Islands", "ax", true},
    {"Albania", "al", true},
    {"Algeria", "dz", true},
    {"American Samoa", "as", true},
    {"Andorra", "ad", true},
    {"Angola", "ao", true},
    {"Anguilla", "ai", true},
    {"Antarctica", "aq", false},
    {"Antigua and Barbuda", "ag", true},
    {"Argentina", "ar", true},
    {"Armenia", "am", true},
    {"Aruba", "aw", true},
    {"Australia", "au", true},
    {"Austria", "at", true},
    {"Azerbaijan", "az", true},
    {"Bahamas", "bs", true},
    {"Bahrain", "bh", true},
    {"Bangladesh", "bd", true},
    {"Barbados", "bb", true},
    {"Belarus", "by", true},
    {"Belgium", "be", true},
    {"Belize", "bz", true},
    {"Benin", "bj", true},
    {"Bermuda", "bm", true},
    {"Bhutan", "bt", true},
    {"Bolivia", "bo", true},
    {"Bolivia, Plurinational State of", "bo", false},
    {"Bosnia and Herzegovina", "ba", true},
    {"Botswana", "bw", true},
    {"Bouvet Island", "bv", false},
    {"Brazil", "br", true},
    {"British Indian Ocean Territory", "io", false},
    {"British Virgin Islands", "vg", true},
    {"Brunei", "bn", true},
    {"Brunei Darussalam", "bn", false},
    {"Bulgaria", "bg", true},
    {"Burkina Faso", "bf", true},
    {"Burundi", "bi", true},
    {"Cambodia", "kh", true},
    {"Cameroon", "cm", true},
    {"Canada", "ca", true},
    {"Cape Verde", "cv", true},
    {"Caribbean Netherlands", "bq", false},
    {"Cayman Islands", "ky", true},
    {"Central African Republic", "cf", true},
    {"Chad", "td", true},
    {"Chile", "cl", true},
    {"China", "cn", true},
    {"Christmas Island", "cx", false},
    {"Cocos (Keeling) Islands", "cc", false},
    {"Colombia", "co", true},
    {"Comoros", "km", true},
    {"Congo", "cg", false},
    {"Congo, the Democratic Republic of the", "cd", false},
    {"Cook Islands", "ck", true},
    {"Costa Rica", "cr", true},
    {"Croatia", "hr", true},
    {"Cuba", "cu", true},
    {"Curacao", "cw", true},
    {"Curaçao", "cw", false},
    {"Cyprus", "cy", true},
    {"Czech Republic", "cz", true},
    {"Côte d'Ivoire", "ci", false},
    {"Democratic Republic of the Congo", "cd", true},
    {"Denmark", "dk", true},
    {"Djibouti", "dj", true},
    {"Dominica", "dm", true},
    {"Dominican Republic", "do", true},
    {"Ecuador", "ec", true},
    {"Egypt", "eg", true},
    {"El Salvador", "sv", true},
    {"England", "gb-eng", false},
    {"Equatorial Guinea", "gq", true},
    {"Eritrea", "er", true},
    {"Estonia", "ee", true},
    {"Eswatini", "sz", true},
    {"Ethiopia", "et", true},
    {"Europe", "eu", false},
    {"Falkland Islands", "fk", true},
    {"Falkland Islands (Malvinas)", "fk", false},
    {"Faroe Islands", "fo", true},
    {"Fiji", "fj", true},
    {"Finland", "fi", true},
    {"France", "fr", true},
    {"French Guiana", "gf", true},
    {"French Polynesia", "pf", true},
    {"French Southern Territories", "tf", false},
    {"Gabon", "ga", true},
    {"Gambia", "gm", true},
    {"Georgia", "ge", true},
    {"Germany", "de", true},
    {"Ghana", "gh", true},
    {"Gibraltar", "gi", true},
    {"Greece", "gr", true},
    {"Greenland", "gl", true},
    {"Grenada", "gd", true},
    {"Guadeloupe", "gp", true},
    {"Guam", "gu", true},
    {"Guatemala", "gt", true},
    {"Guernsey", "gg", true},
    {"Guinea", "gn", true},
    {"Guinea-Bissau", "gw", true},
    {"Guyana", "gy", true},
    {"Haiti", "ht", true},
    {"Heard Island and McDonald Islands", "hm", false},
    {"Holy See (Vatican City State)", "va", false},
    {"Honduras", "hn", true},
    {"Hong Kong", "hk", true},
    {"Hungary", "hu", true},
    {"Iceland", "is", true},
    {"India", "in", true},
    {"Indonesia", "id", true},
    {"Iran", "ir", true},
    {"Iran, Islamic Republic of", "ir", false},
    {"Iraq", "iq", true},
    {"Ireland", "ie", true},
    {"Isle of Man", "im", true},
    {"Israel", "il", true},
    {"Italy", "it", true},
    {"Ivory Coast", "ci", true},
    {"Jamaica", "jm", true},
    {"Japan", "jp", true},
    {"Jersey", "je", true},
    {"Jordan", "jo", true},
    {"Kazakhstan", "kz", true},
    {"Kenya", "ke", true},
    {"Kiribati", "ki", true},
    {"Korea, Democratic People's Republic of", "kp", false},
    {"Korea, Republic of", "kr", false},
    {"Kosovo", "xk", true},
    {"Kuwait", "kw", true},
    {"Kyrgyzstan", "kg", true},
    {"Lao People's Democratic Republic", "la", false},
    {"Laos", "la", true},
    {"Latvia", "lv", true},
    {"Lebanon", "lb", true},
    {"Lesotho", "ls", true},
    {"Liberia", "lr", true},
    {"Libya", "ly", true},
    {"Liechtenstein", "li", true},
    {"Lithuania", "lt", true},
    {"Luxembourg", "lu", true},
    {"Macao", "mo", false},
    {"Macau", "mo", true},
    {"Macedonia, the former Yugoslav Republic of", "mk", false},
    {"Madagascar", "mg", true},
    {"Malawi", "mw", true},
    {"Malaysia", "my", true},
    {"Maldives", "mv", true},
    {"Mali", "ml", true},
    {"Malta", "mt", true},
    {"Marshall Islands", "mh", true},
    {"Martinique", "mq", true},
    {"Mauritania", "mr", true},
    {"Mauritius", "mu", true},
    {"Mayotte", "yt", false},
    {"Mexico", "mx", true},
    {"Micronesia", "fm", true},
    {"Micronesia, Federated States of", "fm", false},
    {"Moldova", "md", true},
    {"Moldova, Republic of", "md", false},
    {"Monaco", "mc", true},
    {"Mongolia", "mn", true},
    {"Montenegro", "me", true},
    {"Montserrat", "ms", true},
    {"Morocco", "ma", true},
    {"Mozambique", "mz", true},
    {"Myanmar", "mm", true},
    {"Namibia", "na", true},
    {"Nauru", "nr", true},
    {"Nepal", "np", true},
    {"Netherlands", "nl", true},
    {"Netherlands Antilles", "an", false},
    {"New Caledonia", "nc", true},
    {"New Zealand", "nz", true},
    {"Nicaragua", "ni", true},
    {"Niger", "ne", true},
    {"Nigeria", "ng", true},
    {"Niue", "nu", false},
    {"Norfolk Island", "nf", false},
    {"North Korea", "kp", true},
    {"North Macedonia", "mk", true},
    {"Northern Ireland", "gb-nir", false},
    {"Northern Mariana Islands", "mp", false},
    {"Norway", "no", true},
    {"Oman", "om", true},
    {"Pakistan", "pk", true},
    {"Palau", "pw", true},
    {"Palestine", "ps", true},
    {"Panama", "pa", true},
    {"Papua New Guinea", "pg", true},
    {"Paraguay", "py", true},
    {"Peru", "pe", true},
    {"Philippines", "ph", true},
    {"Pitcairn", "pn", false},
    {"Poland", "pl", true},
    {"Portugal", "pt", true},
    {"Puerto Rico", "pr", true},
    {"Qatar", "qa", true},
    {"Republic of the Congo", "cg", true},
    {"Reunion", "re", true},
    {"Romania", "ro", true},
    {"Russia", "ru", true},
    {"Russian Federation", "ru", false},
    {"Rwanda", "rw", true},
    {"Réunion", "re", false},
    {"Saint Barthélemy", "bl", false},
    {"Saint Helena, Ascension and Tristan da Cunha", "sh", false},
    {"Saint Kitts and Nevis", "kn", true},
    {"Saint Lucia", "lc", true},
    {"Saint Martin", "mf", false},
    {"Saint Pierre and Miquelon", "pm", false},
    {"Saint Vincent and the Grenadines", "vc", true},
    {"Samoa", "ws", true},
    {"San Marino", "sm", true},
    {"Sao Tome and Principe", "st", true},
    {"Saudi Arabia", "sa", true},
    {"Scotland", "gb-sct", false},
    {"Senegal", "sn", true},
    {"Serbia", "rs", true},
    {"Seychelles", "sc", true},
    {"Sierra Leone", "sl", true},
    {"Singapore", "sg", true},
    {"Sint Maarten (Dutch part)", "sx", false},
    {"Slovakia", "sk", true},
    {"Slovenia", "si", true},
    {"Solomon Islands", "sb", true},
    {"Somalia", "so", true},
    {"South Africa", "za", true},
    {"South Georgia and the South Sandwich Islands", "gs", false},
    {"South Korea", "kr", true},
    {"South Sudan", "ss", true},
    {"Spain", "es", true},
    {"Sri Lanka", "lk", true},
    {"Sudan", "sd", true},
    {"Suriname", "sr", true},
    {"Svalbard and Jan Mayen Islands", "sj", false},
    {"Swaziland", "sz", false},
    {"Sweden", "se", true},
    {"Switzerland", "ch", true},
    {"Syria", "sy", true},
    {"Syrian Arab Republic", "sy", false},
    {"Taiwan", "tw", true},
    {"Tajikistan", "tj", true},
    {"Tanzania", "tz", true},
    {"Tanzania, United Republic of", "tz", false},
    {"Thailand", "th", true},
    {"Timor-Leste", "tl", true},
    {"Togo", "tg", true},
    {"Tokelau", "tk", false},
    {"Tonga", "to", true},
    {"Trinidad and Tobago", "tt", true},
    {"Tunisia", "tn", true},
    {"Turkey", "tr", true},
    {"Turkmenistan", "tm", true},
    {"Turks and Caicos Islands", "tc", true},
    {"Tuvalu", "tv", true},
    {"US Minor Outlying Islands", "um", false},
    {"Uganda", "ug", true},
    {"Ukraine", "ua", true},
    {"United Arab Emirates", "ae", true},
    {"United Kingdom", "gb", true},
    {"United States", "us", true},
    {"United States Virgin Islands", "vi", true},
    {"Uruguay", "uy", true},
    {"Uzbekistan", "uz", true},
    {"Vanuatu", "vu", true},
    {"Vatican City", "va", true},
    {"Venezuela", "ve", true},
    {"Venezuela, Bolivarian Republic of", "ve", false},
    {"Viet Nam", "vn", false},
    {"Vietnam", "vn", true},
    {"Virgin Islands, British", "vg", false},
    {"Virgin Islands, U.S.", "vi", false},
    {"Wales", "gb-wls", false},
    {"Wallis and Futuna Islands", "wf", false},
    {"Western Sahara", "eh", false},
    {"Yemen", "ye", true},
    {"Zambia", "zm", true},
    {"Zimbabwe", "zw", true},
    {"Åland Islands", "ax", false},
};

// The build copies the flag package's 250-pixel renders here, inside the content folder.
constexpr const char* kContentFolder = "Flags";

}  // namespace

// Tries the text as a name first and as a code second. The order cannot hide a code, because no
// name in the table is as short as two letters.
std::string CountryFlags::CodeOf(const std::string& countryName) {
    const auto end = std::end(kFlags);
    // Finds the first row whose name is not less than the wanted one. strcmp compares bytes as
    // unsigned values, which is the order the rows are kept in; a comparison that ignored case or
    // followed a locale would disagree with that order and miss rows.
    const auto it = std::lower_bound(std::begin(kFlags), end, countryName, [](const FlagName& entry, const std::string& name) {
        return std::strcmp(entry.name, name.c_str()) < 0;
    });
    // The search gives a place, not a match: "Franc" lands on "France" and is turned down by the
    // comparison. The end test has to come first, since a name beyond the last row leaves nothing
    // to read.
    if (it != end && countryName == it->name) return it->code;
    // The size is in bytes, so longer codes do not get in: "GB-ENG" is refused here, and "gb-eng"
    // is reached through the name "England". The casts matter because isalpha is undefined for a
    // negative char.
    if (countryName.size() == 2 && std::isalpha(static_cast<unsigned char>(countryName[0])) &&
        std::isalpha(static_cast<unsigned char>(countryName[1]))) {
        std::string code = countryName;
        for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // A plain scan, as the rows are sorted by name and not by code. It ignores the shown flag,
        // so "AQ" gives "aq" even though NameOfCode has no name for it. A pair such as "ZZ"
        // matches no row and falls through to the empty result.
        for (const FlagName& entry : kFlags) {
            if (code == entry.code) return code;
        }
    }
    return {};
}

std::string CountryFlags::NameOfCode(const std::string& code) {
    // Turns away "419" and the longer codes before scanning. "gb-eng" therefore gives no name,
    // although CodeOf returns it for "England".
    if (code.size() != 2) return {};
    std::string lower = code;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const FlagName& entry : kFlags) {
        // The flag chooses among rows that share a code. For "KP" the scan first meets "Korea,
        // Democratic People's Republic of", passes over it because it is not shown, and returns
        // "North Korea" further down.
        if (entry.shown && lower == entry.code) return entry.name;
    }
    // Reached for an unknown code and also for a known one with no shown row, such as "aq" or
    // "eu".
    return {};
}

// Looks at the environment and the disk again on each call and remembers nothing, so a folder that
// appears later is found by the next call.
std::string CountryFlags::PictureFolder(const std::string& assetsRoot) {
    namespace fs = std::filesystem;
    // Passing an error code makes is_directory answer false on trouble instead of throwing, so a
    // missing or unreadable folder ends as an empty string. The code itself is not looked at.
    std::error_code ec;
    // A variable that is set and not empty decides alone: if it names something other than a
    // directory the result is empty, and the content folder is not tried. A variable set to
    // nothing counts as not set.
    if (const char* named = std::getenv("JELLY_FLAGS_DIR"); named && *named) {
        return fs::is_directory(named, ec) ? std::string(named) : std::string();
    }
    // Inside the content folder, so a build or an install anywhere finds its own copy.
    const fs::path folder = fs::path(assetsRoot) / kContentFolder;
    return fs::is_directory(folder, ec) ? folder.string() : std::string();
}

// Counts rows, not countries: "Russia" and "Russian Federation" are two. Valid indexes for NameAt
// run from 0 to one less than this.
int CountryFlags::NameCount() { return static_cast<int>(std::size(kFlags)); }

// An index out of range, negative ones included, gives "" and not null, so a loop or a caller can
// use the result as text without a check. The pointer is to a string literal: it stays valid for
// the whole run and must not be freed.
const char* CountryFlags::NameAt(int index) {
    return index >= 0 && index < NameCount() ? kFlags[index].name : "";
}

}  // namespace Engine

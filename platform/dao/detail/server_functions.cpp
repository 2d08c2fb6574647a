/*
 * Builds the SQL that installs the desktop engine's types and functions on a server database, and
 * turns the locale's date and time patterns into to_char templates for jet_datetext.
 * serverFunctionsSql returns one fixed script. The domains in it are created only when absent, and
 * every function is replaced on each run, so running it again refreshes the functions without
 * failing. dateTextPatterns feeds the locale's short date and long time through toCharTemplate;
 * the resulting templates are the second and third arguments jet_datetext takes.
 */
#include "platform/dao/detail/server_functions.h"

#include <cctype>
#include <string_view>

namespace dao::detail {

const char* serverFunctionsSql() {
    // Dates are day counts from 1899-12-30 with the time of day as the fraction, so 1.5 is
    // 1899-12-31 12:00:00. jet_val yields 0 when the text has no leading number. jet_like trims
    // trailing blanks and U+00A0 from both sides, upper-cases them and builds an anchored regex:
    // 'a?#*' becomes '^A.[0-9].*$'. A '[' with no later ']' is matched literally.
    // jet_engine_version returns the same 2 as ServerFunctionsVersion.
    return R"SQL(
DO $$ BEGIN
  IF to_regtype('jet_datetime') IS NULL THEN CREATE DOMAIN jet_datetime AS DOUBLE PRECISION; END IF;
  IF to_regtype('jet_boolean') IS NULL THEN CREATE DOMAIN jet_boolean AS SMALLINT; END IF;
  IF to_regtype('jet_byte') IS NULL THEN CREATE DOMAIN jet_byte AS SMALLINT; END IF;
  IF to_regtype('jet_currency') IS NULL THEN CREATE DOMAIN jet_currency AS DOUBLE PRECISION; END IF;
END $$;
CREATE OR REPLACE FUNCTION jet_text(text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT upper(rtrim($1, U&' \00A0')) $$;
CREATE OR REPLACE FUNCTION jet_key(text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT upper(btrim($1, U&' \00A0')) $$;
CREATE OR REPLACE FUNCTION jet_ucase(text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT upper($1) $$;
CREATE OR REPLACE FUNCTION jet_lcase(text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT lower($1) $$;
CREATE OR REPLACE FUNCTION jet_trim(text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT btrim($1, ' ') $$;
CREATE OR REPLACE FUNCTION jet_ltrim(text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT ltrim($1, ' ') $$;
CREATE OR REPLACE FUNCTION jet_rtrim(text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT rtrim($1, ' ') $$;
CREATE OR REPLACE FUNCTION jet_len(text) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT char_length($1)::bigint $$;
CREATE OR REPLACE FUNCTION jet_left(text, double precision) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT left($1, round($2)::int) $$;
CREATE OR REPLACE FUNCTION jet_right(text, double precision) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT right($1, round($2)::int) $$;
CREATE OR REPLACE FUNCTION jet_mid(text, double precision) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT substr($1, round($2)::int) $$;
CREATE OR REPLACE FUNCTION jet_mid(text, double precision, double precision) RETURNS text LANGUAGE sql IMMUTABLE
  PARALLEL SAFE AS $$ SELECT substr($1, round($2)::int, round($3)::int) $$;
CREATE OR REPLACE FUNCTION jet_instr(text, text) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT strpos(upper($1), upper($2))::bigint $$;
CREATE OR REPLACE FUNCTION jet_val(text) RETURNS double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT coalesce(substring(btrim($1) from '^[+-]?[0-9]*\.?[0-9]+([eE][+-]?[0-9]+)?')::double precision, 0) $$;
CREATE OR REPLACE FUNCTION jet_cstr(text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT $1 $$;
CREATE OR REPLACE FUNCTION jet_cstr(double precision) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT $1::text $$;
CREATE OR REPLACE FUNCTION jet_cdbl(text) RETURNS double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT btrim($1)::double precision $$;
CREATE OR REPLACE FUNCTION jet_cdbl(double precision) RETURNS double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT $1 $$;
CREATE OR REPLACE FUNCTION jet_clng(double precision) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT round($1)::bigint $$;
CREATE OR REPLACE FUNCTION jet_clng(text) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT round(btrim($1)::double precision)::bigint $$;
CREATE OR REPLACE FUNCTION jet_int(double precision) RETURNS double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT floor($1) $$;
CREATE OR REPLACE FUNCTION jet_pow(double precision, double precision) RETURNS double precision LANGUAGE sql
  IMMUTABLE PARALLEL SAFE AS $$ SELECT power($1, $2) $$;
CREATE OR REPLACE FUNCTION jet_day_of(double precision) RETURNS date LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT date '1899-12-30' + floor($1)::int $$;
CREATE OR REPLACE FUNCTION jet_year(double precision) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT extract(year FROM jet_day_of($1))::bigint $$;
CREATE OR REPLACE FUNCTION jet_month(double precision) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT extract(month FROM jet_day_of($1))::bigint $$;
CREATE OR REPLACE FUNCTION jet_day(double precision) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT extract(day FROM jet_day_of($1))::bigint $$;
CREATE OR REPLACE FUNCTION jet_datetext(double precision, text, text) RETURNS text LANGUAGE sql IMMUTABLE
  PARALLEL SAFE AS $$
  SELECT CASE
    WHEN $1 = floor($1) THEN to_char(jet_day_of($1), $2)
    WHEN floor($1) = 0 THEN to_char(timestamp '1899-12-30' + round(($1 - floor($1)) * 86400) * interval '1 second', $3)
    ELSE to_char(jet_day_of($1), $2) || ' ' ||
         to_char(timestamp '1899-12-30' + round(($1 - floor($1)) * 86400) * interval '1 second', $3) END $$;
CREATE OR REPLACE FUNCTION jet_like_class(body text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT regexp_replace(upper(body), '([\\^\[\]])', '\\\1', 'g') $$;
CREATE OR REPLACE FUNCTION jet_like(subject text, pattern text) RETURNS boolean LANGUAGE plpgsql IMMUTABLE
  PARALLEL SAFE AS $$
DECLARE
  p text := rtrim(pattern, U&' \00A0');
  r text := '^';
  i int := 1;
  n int;
  c text;
  j int;
BEGIN
  IF subject IS NULL OR pattern IS NULL THEN RETURN NULL; END IF;
  n := char_length(p);
  WHILE i <= n LOOP
    c := substr(p, i, 1);
    IF c = '*' THEN
      r := r || '.*';
    ELSIF c = '?' THEN
      r := r || '.';
    ELSIF c = '#' THEN
      r := r || '[0-9]';
    ELSIF c = '[' AND strpos(substr(p, i + 1), ']') > 0 THEN
      j := strpos(substr(p, i + 1), ']');
      c := substr(p, i + 1, j - 1);
      IF left(c, 1) = '!' THEN
        r := r || '[^' || jet_like_class(substr(c, 2)) || ']';
      ELSE
        r := r || '[' || jet_like_class(c) || ']';
      END IF;
      i := i + j;
    ELSE
      r := r || regexp_replace(upper(c), '([.^$|()*+?{}\[\]\\])', '\\\1', 'g');
    END IF;
    i := i + 1;
  END LOOP;
  RETURN upper(rtrim(subject, U&' \00A0')) ~ (r || '$');
END $$;
CREATE OR REPLACE FUNCTION jet_engine_version() RETURNS int LANGUAGE sql IMMUTABLE AS $$ SELECT 2 $$;
)SQL";
}

namespace {

// A locale pattern in format-pattern letters as a to_char template: letters it knows become the
// template's fields, everything else a quoted literal (the separators the locale's own).
std::string toCharTemplate(std::string_view pattern, const runtime::Locale& locale, bool time) {
    // One AM/PM marker anywhere in the pattern turns every hour field into HH12.
    const bool twelveHours = pattern.find("AM/PM") != std::string_view::npos ||
                             pattern.find("am/pm") != std::string_view::npos;
    std::string out;
    // Literal text ends up between double quotes in the template, so a quote inside it is
    // backslash-escaped.
    auto literal = [&](std::string_view text) {
        for (char c : text) out += c == '"' ? std::string("\\\"") : std::string(1, c);
    };
    // Tells whether the last field was an hour, so that a following m means minutes even in a date
    // pattern; quoted literals leave it unchanged.
    bool afterHour = false;
    for (std::size_t i = 0; i < pattern.size();) {
        // The marker keeps its case, because to_char prints AM or am to match.
        if (pattern.substr(i, 5) == "AM/PM" || pattern.substr(i, 5) == "am/pm") {
            out += pattern[i] == 'A' ? "AM" : "am";
            i += 5;
            continue;
        }
        const char c = pattern[i];
        // Letters are matched case-insensitively, but a run below only counts repeats of the exact
        // character, so "Dd" is two one-letter runs.
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        std::string field;
        // Single letters get FM so their number has no padding. Tracing "h:mm" as a time: h gives
        // ""FMHH24, the colon gives ":" holding the locale's separator, and mm gives ""MI, since
        // afterHour is still set.
        if (lower == 'd') field = run == 1 ? "FMDD" : "DD";
        else if (lower == 'y') field = run <= 2 ? "YY" : "YYYY";
        else if (lower == 'h') field = std::string(run == 1 ? "FM" : "") + (twelveHours ? "HH12" : "HH24");
        else if (lower == 'n' || (lower == 'm' && (time || afterHour))) field = run == 1 ? "FMMI" : "MI";
        else if (lower == 'm') field = run == 1 ? "FMMM" : run == 2 ? "MM" : run == 3 ? "Mon" : "FMMonth";
        else if (lower == 's') field = run == 1 ? "FMSS" : "SS";
        // An empty field means the letter has no mapping, so it falls through to the
        // quoted-literal path below.
        if (!field.empty()) {
            // A field after FM text must not take the FM of the one before it.
            out += "\"\"" + field;
            // Any field other than an hour clears the flag, so in "h:mm:ss" the ss field is
            // unaffected and a later m would be read as a month in a date pattern.
            afterHour = lower == 'h';
            // The whole run is consumed at once; for example "yyy" counts as three letters and
            // becomes YYYY.
            i += run;
            continue;
        }
        // Each unmapped character gets its own quotes, one at a time, with / and : replaced by the
        // locale's separators.
        out += '"';
        if (c == '/') literal(locale.dateSeparator);
        else if (c == ':') literal(locale.timeSeparator);
        else literal(pattern.substr(i, 1));
        out += '"';
        // Literals advance one character at a time, so repeated separators each get their own
        // quoted pair.
        ++i;
    }
    return out;
}

}  // namespace

DateTextPatterns dateTextPatterns(const runtime::Locale& locale) {
    // The date pattern is converted with time false, so m means month unless it follows an hour
    // field. The time pattern uses true, so every m is minutes.
    return {toCharTemplate(locale.shortDate, locale, false), toCharTemplate(locale.longTime, locale, true)};
}

}  // namespace dao::detail

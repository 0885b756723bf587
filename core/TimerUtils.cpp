#include "core/TimerUtils.h"

#include <cmath>
#include <memory>

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "core/AppSettings.h"
#include "platform/foundation/DeviceInfo.h"

namespace {

constexpr double kMillisecondsPerSecond = 1000.0;

icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// The device's zone by name, or by its offset when the name is not one ICU knows.
std::unique_ptr<icu::TimeZone> deviceTimeZone() {
    const auto& device = foundation::DeviceInfo::current();
    const std::string name = device.timeZoneName();
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(unicode(name)));
    icu::UnicodeString id;
    icu::UnicodeString unknownId;
    if (!zone || zone->getID(id) == icu::TimeZone::getUnknown().getID(unknownId)) {
        zone = std::make_unique<icu::SimpleTimeZone>(device.timeZoneOffsetSeconds() * 1000, unicode(name));
    }
    return zone;
}

std::unique_ptr<icu::TimeZone> beijingTimeZone() {
    return std::make_unique<icu::SimpleTimeZone>(TimerUtils::kBeijingSecondsFromGMT * 1000,
                                                 icu::UnicodeString("GMT+08:00"));
}

// A Gregorian, strict formatter in the device's locale; none when ICU cannot make one.
std::unique_ptr<icu::SimpleDateFormat> makeFormatter(std::string_view format,
                                                     std::unique_ptr<icu::TimeZone> zone) {
    const icu::Locale locale(foundation::DeviceInfo::current().localeIdentifier().c_str());
    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_unique<icu::SimpleDateFormat>(unicode(format), locale, status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(*zone, locale, status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    formatter->adoptCalendar(calendar.release());
    formatter->adoptTimeZone(zone.release());
    formatter->setLenient(false);
    return formatter;
}

std::string format(icu::SimpleDateFormat* formatter, double date) {
    if (!formatter) {
        return {};
    }
    icu::UnicodeString text;
    formatter->format(date * kMillisecondsPerSecond, text);
    return utf8(text);
}

std::optional<double> parse(icu::SimpleDateFormat* formatter, std::string_view text) {
    if (!formatter) {
        return std::nullopt;
    }
    const icu::UnicodeString input = unicode(text);
    icu::ParsePosition position(0);
    const UDate parsed = formatter->parse(input, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) {
        return std::nullopt;
    }
    return parsed / kMillisecondsPerSecond;
}

// The platform's description of a date, for the diagnostic line: "2026-01-01 00:00:00 +0000".
std::string describe(double date) {
    auto formatter = makeFormatter("yyyy-MM-dd HH:mm:ss Z", std::make_unique<icu::SimpleTimeZone>(0, "GMT"));
    return format(formatter.get(), date);
}

}  // namespace

std::string TimerUtils::dateToBeijing(double date) {
    return timerstampToBeijing(date);
}

std::string TimerUtils::timerstampToBeijing(double secondsSince1970) {
    auto formatter = makeFormatter(kMiddleLineFormat, beijingTimeZone());
    return format(formatter.get(), secondsSince1970);
}

std::optional<double> TimerUtils::stringToDateWithMiddleLine(std::string_view text) {
    return stringToDate(text, kMiddleLineFormat);
}

std::optional<double> TimerUtils::stringToDate(std::string_view text, std::string_view format) {
    auto formatter = makeFormatter(format, deviceTimeZone());
    return parse(formatter.get(), text);
}

std::string TimerUtils::dateToStringWithMiddleLine(double date) {
    return dateToString(date, kMiddleLineFormat);
}

std::string TimerUtils::dateToString(double date, std::string_view format) {
    auto formatter = makeFormatter(format, deviceTimeZone());
    return ::format(formatter.get(), date);
}

int TimerUtils::compareOneDay(double one, double another) {
    printLog("date1 : " + describe(one) + ", date2 : " + describe(another));
    auto formatter = makeFormatter(kMinuteFormat, deviceTimeZone());
    // Through text and back: both dates lose their seconds in the device's zone.
    const double first =
        parse(formatter.get(), format(formatter.get(), one)).value_or(std::floor(one / 60) * 60);
    const double second =
        parse(formatter.get(), format(formatter.get(), another)).value_or(std::floor(another / 60) * 60);
    if (first > second) {
        return 1;
    }
    if (first < second) {
        return -1;
    }
    return 0;
}

bool TimerUtils::isTimer(double date, double start, double end) {
    return compareOneDay(date, start) != -1 && compareOneDay(date, end) != 1;
}

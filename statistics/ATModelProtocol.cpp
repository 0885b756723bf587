#include "statistics/ATModelProtocol.h"

#include "statistics/ATJSONWriter.h"

std::string ATModelProtocol::getJsonString() const {
    std::string out;
    // One allocation for a typical record.
    out.reserve(512);
    appendJsonText(out);
    return out;
}

void ATModelProtocol::appendJsonText(std::string& out) const {
    // A record's dictionary is an object of texts and integers, which always writes.
    out.append(ATJSONWriter::write(getJson()).value_or("{}"));
}

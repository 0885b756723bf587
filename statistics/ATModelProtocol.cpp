#include "statistics/ATModelProtocol.h"

#include "statistics/ATJSONWriter.h"

std::string ATModelProtocol::getJsonString() const {
    // A record's dictionary is an object of texts and integers, which always writes.
    return ATJSONWriter::write(getJson()).value_or("{}");
}

#pragma once

#include <nlohmann/json.hpp>

// Forward declarations of the statistics library, so headers that only pass these around stay light.

class AT101Model;
class AT104Model;
class AT105Model;
class ATBaseRequestController;
class ATBasicDataModel;
class ATDeviceInfo;
class ATGeneralModel;
class ATJSONObjectWriter;
class ATModelProtocol;
class ATProtocolBasicModel;
class ATUserActionCreator;
class ATUserActionModel;

// A record's key-value form before it is written out. Ordered, so that records are written in the
// order their keys are listed (header first, then the protocol's own keys), which keeps the upload
// text stable and testable byte for byte. The service itself does not depend on the order.
using ATDictionary = nlohmann::ordered_json;

/*
 * Holds the one Rating object, made empty on first use.
 */
#include "Classes/Article/ArticleConnections.h"

namespace articleconnections {

Rating& rating() {
    static Rating installed;
    return installed;
}

}  // namespace articleconnections

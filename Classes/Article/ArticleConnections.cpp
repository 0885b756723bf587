#include "Classes/Article/ArticleConnections.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/photos/PhotoLibrary.h"

namespace articleconnections {

Rating& rating() {
    static Rating installed;
    return installed;
}

SaveImage& saveImageToAlbum() {
    static SaveImage installed = saveToPhotoLibrary;
    return installed;
}

void saveToPhotoLibrary(const gfx::Image& image, const std::string&, SaveCompletion completion) {
    photos::PhotoLibrary::shared()->performChanges(
        [image] { photos::AssetChangeRequest::creationRequestForAssetFromImage(image); },
        [completion = std::move(completion)](bool success, const std::optional<photos::PhotosError>&) {
            foundation::DispatchQueue::main().async([completion, success] {
                if (completion) {
                    completion(success);
                }
            });
        });
}

}  // namespace articleconnections

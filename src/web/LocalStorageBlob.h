#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/BlobStorage.h"

namespace tk {

// One item of the page's window.localStorage. Every failure the browser throws (a full storage,
// a storage that a private window or the site's settings deny) comes back as a text, never as a
// JavaScript exception through the game.
class LocalStorageBlob : public BlobStorage {
  public:
    explicit LocalStorageBlob(std::string name);

    std::string Describe() const override;
    BlobRead Read() const override;
    std::string Write(std::string_view text) override;
    std::string Remove() override;
    LocalStorageBlob* Sibling(std::string_view suffix) override;

  private:
    std::string name_;
    std::map<std::string, std::unique_ptr<LocalStorageBlob>, std::less<>> siblings_;
};

}  // namespace tk

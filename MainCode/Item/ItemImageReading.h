// The image map that item images are filed in while another chapter's item
// block is read, and the key counter they take their keys from.
#pragma once

#include "Item/TItemImage.h"

// Keys count from 1 again; read images go into `images`.
void BeginImageReading(TItemImageMap& images);
void EndImageReading();
void FileReadImage(const vornSDK::VTL::smart_ptr<TItemImage>& image);

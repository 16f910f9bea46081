/*
 * Puts a place's collision forms into the manifest as entries of their own, right behind the
 * picture they come from. AddPlaceForms works out a picture's drawn solids once and hands them to
 * FormEntry for the wanted forms. FormEntry applies the kit's rule with the changes
 * ManifestFormChanges reads from the picture's options, then writes the solids back as manifest
 * text. Run it once per manifest: pictures keep their options, so a second run would add the same
 * forms again.
 */
#include "sample_world/place_form_entries.h"

#include <algorithm>
#include <stdexcept>

#include "sample_world/manifest_values.h"
#include "sample_world/room_entries.h"
#include "sample_world/sample_solids.h"

namespace vorn_tools {
namespace {

struct FormName {
  const char* prefix;
  const char* name;
  PlaceForm form;
};

// The row order is the order of the added entries, whatever order forms= uses: forms=hit,body
// still gives 0_ and then 2_. The middle column doubles as the option that holds the form's
// changes.
constexpr FormName Forms[] = {{"0_", "body", PlaceForm::Body}, {"1_", "camera", PlaceForm::Camera}, {"2_", "hit", PlaceForm::Hit}};

// The solids the picture line draws, each of its part: a place of the room
// kit's as its plan lays them out, a solid mesh's or a chip's as its shapes=.
std::vector<Solid> DrawnSolids(const ManifestEntry& picture) {
  if (picture.Option("shape", "") == "place") return ManifestRoomSolids(picture);
  return picture.Has("shapes") ? ManifestSolids(picture, "shapes") : std::vector<Solid>{};
}

ManifestEntry FormEntry(const ManifestEntry& picture, const std::vector<Solid>& drawn, const FormName& form) {
  std::vector<Solid> solids;
  try {
    solids = PlaceFormSolids(drawn, form.form, ManifestFormChanges(picture, form.name));
  } catch (const std::invalid_argument& error) {
    FailEntry(picture, std::string(form.name) + " form: " + error.what());
  }
  ManifestEntry entry;
  entry.kind = picture.kind;
  entry.name = form.prefix + picture.name;
  entry.place = picture.place;
  // A place's forms are written as the solids they hold.
  const std::string shape = picture.Option("shape", "") == "place" ? "solid" : picture.Option("shape", "");
  entry.options["shape"] = shape;
  if (picture.Has("subset")) entry.options["subset"] = picture.Required("subset");
  // A chip may come out without solids, since its floor and walls are rebuilt from these options;
  // any other shape would leave an empty form, which is an error.
  if (shape == "chip") {
    for (const char* key : {"size", "walls", "height", "tile"}) {
      if (picture.Has(key)) entry.options[key] = picture.Required(key);
    }
    if (form.form == PlaceForm::Camera) entry.options["inset"] = ManifestNumberText(CameraClearance);
  } else if (solids.empty()) {
    FailEntry(picture, std::string("the ") + form.name + " form holds nothing");
  }
  if (!solids.empty()) entry.options["shapes"] = SolidsText(solids);
  return entry;
}

}  // namespace

FormChanges ManifestFormChanges(const ManifestEntry& entry, const std::string& form) {
  FormChanges changes;
  for (const std::string& item : ManifestItems(entry.Option(form, ""), ';')) {
    if (item[0] == '-' && item.size() > 1 && item.find(' ') == std::string::npos) {
      changes.without.push_back(item.substr(1));
    } else if (item[0] == '+' && item.size() > 1) {
      // The copy keeps the line's kind, name and place but has a single option, so ManifestSolids
      // reads the item as it reads shapes=: "+box size=1,1,1" becomes "box size=1,1,1".
      ManifestEntry added = entry;
      added.options = {{form, item.substr(1)}};
      for (const Solid& solid : ManifestSolids(added, form)) changes.added.push_back(solid);
    } else {
      FailEntry(entry, form + "=: \"" + item + "\" is neither -<part> nor +<solid>");
    }
  }
  return changes;
}

void AddPlaceForms(Manifest& manifest) {
  for (ManifestContainer& container : manifest.containers) {
    // A list of its own, because growing container.entries inside the loop would invalidate
    // `picture`.
    std::vector<ManifestEntry> entries;
    for (const ManifestEntry& picture : container.entries) {
      entries.push_back(picture);
      if (picture.kind != "mesh") continue;
      const std::string shape = picture.Option("shape", "");
      // Every place of the room kit has all three; a solid mesh or a chip the ones its forms= names.
      if (shape != "place" && !picture.Has("forms")) continue;
      if (shape != "solid" && shape != "chip" && shape != "place") {
        FailEntry(picture, "forms= is for shape=solid, shape=chip and shape=place meshes");
      }
      // The default can apply to shape=place alone, as the other shapes got here by having forms=.
      const std::vector<std::string> wanted = ManifestItems(picture.Option("forms", "body,camera,hit"), ',');
      for (const std::string& name : wanted) {
        bool known = false;
        for (const FormName& form : Forms) known = known || name == form.name;
        if (!known) FailEntry(picture, "forms= names body, camera and hit, not \"" + name + "\"");
      }
      const std::vector<Solid> drawn = DrawnSolids(picture);
      for (const FormName& form : Forms) {
        const bool made = std::find(wanted.begin(), wanted.end(), form.name) != wanted.end();
        if (made) {
          entries.push_back(FormEntry(picture, drawn, form));
        } else if (picture.Has(form.name)) {
          // Otherwise a camera= beside forms=body would be dropped without a word.
          FailEntry(picture, std::string(form.name) + "= changes a form forms= does not make");
        }
      }
    }
    container.entries = std::move(entries);
  }
}

}  // namespace vorn_tools

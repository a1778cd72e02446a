/*
 * Draws one small square picture per theme and collects them in a single bundle. WriteThumbnails
 * goes through the card faces, tables, effects and win animations in turn; each pass makes a new
 * Painting, lets one helper fill it and hands it to the bundle under a one-based id. The helpers
 * begin with a rounded clip that stays on the context, so what they draw later is trimmed to the
 * tile's corners. A fresh Painting per picture keeps that clip from reaching the next one.
 */
#include "tools/art/thumbnails.h"

#include <cmath>
#include <numbers>
#include <random>

#include "tools/art/bundle_writer.h"
#include "tools/art/card_backs.h"
#include "tools/art/card_faces.h"
#include "tools/art/effects.h"
#include "tools/art/sizes.h"
#include "tools/art/tables.h"
#include "tools/art/win_animations.h"

namespace art {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kT = kThumbnailSize;

std::string Id(const char* kind, int index) {
    return Numbered(kind, index + 1);
}

// A rounded tile of a table background, as the thumbnails' ground.
void Tile(cairo_t* cr, int table) {
    // This clip is set before the save, so the restore at the end leaves it in force for whatever
    // the caller draws on the tile.
    RoundedRectPath(cr, 0, 0, kT, kT, 24);
    cairo_clip(cr);
    cairo_save(cr);
    // The middle of the portrait table, scaled to fill the tile.
    const double scale = kT / (kPortraitWidth * 0.6);
    // The window is 0.6 of the table's width, so this scale makes it exactly kT wide; the
    // translate then brings the window's corner to the origin.
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -kPortraitWidth * 0.2, -kPortraitHeight * 0.3);
    cairo_rectangle(cr, kPortraitWidth * 0.2, kPortraitHeight * 0.3, kPortraitWidth * 0.6,
                    kPortraitWidth * 0.6);
    cairo_clip(cr);
    PaintTable(cr, table, kPortraitWidth, kPortraitHeight);
    cairo_restore(cr);
}

void FaceThumbnail(cairo_t* cr, const FaceStyle& style) {
    Tile(cr, 0);
    // A fan of three cards: an ace, a court card and a pip card.
    const struct {
        int suit;
        // Counted from 0, which is the ace.
        int value;
        double angle;
    } kCards[] = {{0, 0, -16}, {3, 9, 0}, {1, 12, 16}};
    for (const auto& card : kCards) {
        cairo_save(cr);
        // The three cards turn about this one point near the bottom edge. PaintCard's offsets
        // place each card above it, so the fan opens towards the top.
        cairo_translate(cr, kT / 2, kT * 0.92);
        cairo_rotate(cr, card.angle * kPi / 180);
        cairo_scale(cr, 1.15, 1.15);
        PaintCard(cr, style, card.suit, card.value, -54, -180);
        cairo_restore(cr);
    }
}

void TableThumbnail(cairo_t* cr, int table) {
    RoundedRectPath(cr, 0, 0, kT, kT, 24);
    cairo_clip(cr);
    const double scale = kT / kPortraitWidth;
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    // Cuts equal strips off the top and bottom, leaving the middle square of the table at full
    // width.
    cairo_translate(cr, 0, -(kPortraitHeight - kPortraitWidth) / 2.0);
    PaintTable(cr, table, kPortraitWidth, kPortraitHeight);
    cairo_restore(cr);
    // A row of small card backs, as the table looks in play.
    for (int pile = 0; pile < 5; ++pile) {
        cairo_save(cr);
        cairo_translate(cr, 22 + pile * 45, 90);
        cairo_scale(cr, 0.18, 0.18);
        PaintCardBack(cr, 0);
        cairo_restore(cr);
    }
}

void EffectThumbnail(cairo_t* cr, int effect) {
    Tile(cr, effect == 2 ? 5 : 4);
    // A fixed seed per effect, so repeated runs of one build scatter the particles alike.
    std::mt19937 random(static_cast<unsigned>(effect + 3));
    std::uniform_real_distribution<double> unit(0, 1);
    cairo_surface_t* particle =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kParticleSize, kParticleSize);
    cairo_t* pcr = cairo_create(particle);
    PaintParticle(pcr, effect);
    cairo_destroy(pcr);
    for (int i = 0; i < 26; ++i) {
        const double size = 12 + 30 * unit(random);
        cairo_save(cr);
        cairo_translate(cr, unit(random) * kT, unit(random) * kT);
        // Only effect 2 turns its particles; for the others the random number is still drawn but
        // multiplied by 0.
        cairo_rotate(cr, unit(random) * 2 * kPi * (effect == 2 ? 1 : 0));
        cairo_scale(cr, size / kParticleSize, size / kParticleSize);
        // Centres the particle on the origin, so that it turns and scales about its middle.
        cairo_set_source_surface(cr, particle, -kParticleSize / 2.0, -kParticleSize / 2.0);
        cairo_paint_with_alpha(cr, 0.5 + 0.5 * unit(random));
        cairo_restore(cr);
    }
    cairo_surface_destroy(particle);
}

// Small cards along the clip's paths, fading from early to late, on a dark tile.
void WinThumbnail(cairo_t* cr, int animation) {
    Tile(cr, 4);
    const double scale = kT / 1500;
    const double length = WinAnimationLength(animation);
    for (int card = 0; card < kWinCardCount; card += 7) {
        for (int frame = 0; frame < 6; ++frame) {
            // Samples from 25% to 75% of the clip: for a 3.6 s clip, 0.9 s to 2.7 s.
            const double time = length * (0.25 + 0.1 * frame);
            const CardPlace place = WinCardPlace(animation, card, time);
            cairo_save(cr);
            // Card places have y pointing up and cairo has it pointing down, so both y and the
            // rotation change sign.
            cairo_translate(cr, kT / 2 + place.x * scale, kT / 2 - place.y * scale);
            cairo_rotate(cr, -place.rotation * kPi / 180);
            const double size = 0.9 * place.scale;
            cairo_scale(cr, size, size);
            RoundedRectPath(cr, -12, -18, 24, 36, 3);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.25 + 0.13 * frame);
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 0.2, 0.2, 0.3, 0.4 + 0.1 * frame);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
}

}  // namespace

std::string WriteThumbnails(const std::filesystem::path& root) {
    BundleWriter bundle(root, "themethumb");
    const auto& styles = FaceStyles();
    for (std::size_t i = 0; i < styles.size(); ++i) {
        Painting thumb(kThumbnailSize, kThumbnailSize);
        FaceThumbnail(thumb.cr(), styles[i]);
        bundle.Picture(Id("face", static_cast<int>(i)), thumb);
    }
    for (int i = 0; i < kTableCount; ++i) {
        Painting thumb(kThumbnailSize, kThumbnailSize);
        TableThumbnail(thumb.cr(), i);
        bundle.Picture(Id("bg", i), thumb);
    }
    for (int i = 0; i < kEffectCount; ++i) {
        Painting thumb(kThumbnailSize, kThumbnailSize);
        EffectThumbnail(thumb.cr(), i);
        bundle.Picture(Id("effect", i), thumb);
    }
    for (int i = 0; i < kWinAnimationCount; ++i) {
        Painting thumb(kThumbnailSize, kThumbnailSize);
        WinThumbnail(thumb.cr(), i);
        bundle.Picture(Id("win", i), thumb);
    }
    // Errors are not looked at between pictures; the writer's text is passed on once the loops are
    // done.
    return bundle.error();
}

}  // namespace art

#pragma once

// Registers the shop, offer and purchase-catalogue components for the templates.
void RegisterShopTypes();

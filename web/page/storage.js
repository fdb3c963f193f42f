// SPDX-License-Identifier: MIT
// The browser's localStorage, or null where the browser blocks site data (then even reading
// the property throws).
export function storage() {
  try {
    return window.localStorage;
  } catch (e) {
    return null;
  }
}

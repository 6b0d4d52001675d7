// Node has no localStorage: a stand-in with the browser's behaviour where the game meets it
// (null for an absent item, strings only, a QuotaExceededError past a small quota), seeded with
// a save that holds one integer and one value the game never writes.
(function () {
  const items = new Map([["tollkeeper", '{"fromPage":42,"odd":1.5}']]);
  const quota = 2048;
  globalThis.localStorage = {
    getItem: (key) => (items.has(key) ? items.get(key) : null),
    setItem: (key, value) => {
      if (String(value).length > quota) {
        const error = new Error("The quota has been exceeded.");
        error.name = "QuotaExceededError";
        throw error;
      }
      items.set(key, String(value));
    },
    removeItem: (key) => { items.delete(key); },
  };
})();

import { useCallback, useState } from 'react';

// Values a screen keeps while the page lives, so a screen closed and opened again finds them.
// Not local storage: a reload starts from the defaults.
const memory = new Map<string, unknown>();

type Update<T> = T | ((previous: T) => T);

export function screenMemory<T>(key: string, initial: T | (() => T)): [T, (update: Update<T>) => void] {
  const [value, setValue] = useState<T>(() => {
    if (memory.has(key)) return memory.get(key) as T;
    return typeof initial === 'function' ? (initial as () => T)() : initial;
  });
  const set = useCallback(
    (update: Update<T>) =>
      setValue((previous) => {
        const next =
          typeof update === 'function' ? (update as (p: T) => T)(previous) : update;
        memory.set(key, next);
        return next;
      }),
    [key],
  );
  return [value, set];
}

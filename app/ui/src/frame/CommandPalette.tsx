import * as Dialog from '@radix-ui/react-dialog';
import { useEffect, useState, type KeyboardEvent } from 'react';
import { rankScreens } from './navigation';
import { useScreenTabs } from './ScreenTabsContext';

// Mounted only while open, so closing it by any means drops the text and the highlight.
function PaletteBody() {
  const { store } = useScreenTabs();
  const [text, setText] = useState('');
  const [highlight, setHighlight] = useState(0);
  const matches = rankScreens(text);

  const onKeyDown = (e: KeyboardEvent) => {
    if (e.key === 'ArrowDown') {
      e.preventDefault();
      setHighlight((h) => Math.min(h + 1, matches.length - 1));
    } else if (e.key === 'ArrowUp') {
      e.preventDefault();
      setHighlight((h) => Math.max(h - 1, 0));
    } else if (e.key === 'Enter') {
      e.preventDefault();
      const entry = matches[highlight];
      if (entry) store.go(entry.id);
    }
  };

  return (
    <>
      <input
        className="palette-input"
        placeholder="Go to…"
        autoFocus
        value={text}
        role="combobox"
        aria-expanded="true"
        aria-controls="palette-list"
        aria-activedescendant={matches[highlight] ? `palette-${matches[highlight].id}` : undefined}
        onChange={(e) => {
          setText(e.target.value);
          setHighlight(0);
        }}
        onKeyDown={onKeyDown}
      />
      {matches.length === 0 ? (
        <div className="palette-empty">No matches</div>
      ) : (
        <ul className="palette-list" id="palette-list" role="listbox">
          {matches.map(({ id, label, icon: Icon }, i) => (
            <li
              key={id}
              id={`palette-${id}`}
              role="option"
              aria-selected={i === highlight}
              className={`palette-item${i === highlight ? ' highlighted' : ''}`}
              onPointerMove={() => setHighlight(i)}
              onClick={() => store.go(id)}
            >
              <Icon aria-hidden="true" />
              {label}
            </li>
          ))}
        </ul>
      )}
    </>
  );
}

export function CommandPalette() {
  const { paletteOpen, store } = useScreenTabs();
  useEffect(() => {
    const onKey = (e: globalThis.KeyboardEvent) => {
      if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'k') {
        e.preventDefault();
        store.setPaletteOpen(!store.getState().paletteOpen);
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [store]);

  return (
    <Dialog.Root open={paletteOpen} onOpenChange={store.setPaletteOpen}>
      <Dialog.Portal>
        <Dialog.Overlay className="overlay" />
        <Dialog.Content className="palette" aria-describedby={undefined}>
          <Dialog.Title className="visually-hidden">Go to</Dialog.Title>
          <PaletteBody />
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}

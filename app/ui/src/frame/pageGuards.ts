// Page-wide guards installed once at boot.

const kOpenDialog =
  '[role="dialog"][data-state="open"], [role="alertdialog"][data-state="open"], [role="dialog"][aria-modal="true"]';
const kHiddenAncestor = '[aria-hidden="true"], .hidden, [hidden]';
const kStuckCheckMs = 2000;

// A modal that went away without cleaning up can leave the body with pointer events switched off.
function unblockStuckClicks(): void {
  if (document.body.style.pointerEvents !== 'none') return;
  const dialogOpen = [...document.querySelectorAll(kOpenDialog)].some(
    (dialog) => !dialog.closest(kHiddenAncestor),
  );
  if (dialogOpen) return;
  document.body.style.pointerEvents = '';
  console.warn('Dovra: clicks were blocked with no dialog open; unblocked them.');
}

function isReloadKey(e: KeyboardEvent): boolean {
  if (e.key === 'F5') return true;
  return (e.ctrlKey || e.metaKey) && !e.altKey && e.key.toLowerCase() === 'r';
}

function allowsContextMenu(target: EventTarget | null): boolean {
  if ((globalThis.getSelection?.()?.toString().trim() ?? '') !== '') return true;
  if (!(target instanceof HTMLElement)) return false;
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement || target.isContentEditable;
}

export function installPageGuards(): void {
  document.addEventListener('pointerdown', unblockStuckClicks, true);
  setInterval(unblockStuckClicks, kStuckCheckMs);
  window.addEventListener('keydown', (e) => {
    if (!isReloadKey(e)) return;
    e.preventDefault();
    location.reload();
  });
  document.addEventListener('contextmenu', (e) => {
    if (!allowsContextMenu(e.target)) e.preventDefault();
  });
}

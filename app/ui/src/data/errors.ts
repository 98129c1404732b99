export function errorText(failure: unknown): string {
  if (typeof failure === 'string') return failure;
  if (failure instanceof Error) return failure.message;
  return 'Something went wrong';
}

// For commands that send several legs at once: the user must know some may have gone through.
export function basketErrorText(failure: unknown): string {
  return (
    errorText(failure).replace(/\.\s*$/, '') +
    '. Some legs may already be placed: check Positions and Orders before trying again.'
  );
}

// Placeholder so the layer links before its first unit lands; remove when one does.
